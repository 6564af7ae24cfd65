// The 32-bit BMP reader on small files built field by field, its field reader and the repacking
// of its pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "gfx/bmp32.h"

namespace {

// One call of load_bmp32 on a record full of leftovers, among them a buffer that the reader
// must not release; what it printed and returned.
struct Bmp32Read {
  uint32_t result;
  std::string output;
  Image image;

  explicit Bmp32Read(const char* path) {
    // The fill makes the later checks for zero meaningful: a width, height or palette that reads
    // as 0 must have been written by the reader.
    memset(&image, 0xA5, sizeof image);
    void* callers = malloc(16);
    image.pixels = static_cast<uint8_t*>(callers);
    testing::internal::CaptureStdout();
    result = load_bmp32(path, &image);
    output = testing::internal::GetCapturedStdout();
    // The block still belongs to this constructor; had the reader released it, this would be a
    // second free. The reader must also have replaced the pointer by now, since the destructor
    // frees whatever image.pixels holds.
    free(callers);
  }
  // Frees the block that a successful read left behind; after a failure the pointer is null and
  // free does nothing.
  ~Bmp32Read() { free(image.pixels); }
  // A copy would hold the same pixel pointer, and both destructors would free it.
  Bmp32Read(const Bmp32Read&) = delete;
  Bmp32Read& operator=(const Bmp32Read&) = delete;

  bool palette_clear() const {
    static const uint8_t zeros[768] = {};
    return memcmp(image.palette, zeros, sizeof zeros) == 0;
  }
};

// Counts from 1, so neighbouring bytes differ and a shifted copy shows up. The value wraps to 0 at
// the 256th byte.
std::vector<uint8_t> counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i + 1);
  return bytes;
}

// A 32-bit picture; `size` goes into the image-size field (bmp_bytes writes the pixel count).
std::vector<uint8_t> bmp32(int32_t width, int32_t height, std::vector<uint8_t> pixels,
                           uint32_t size, BmpFields fields = {}) {
  fields.width = width;
  fields.height = height;
  fields.depth = 32;
  fields.pixels = std::move(pixels);
  std::vector<uint8_t> bytes = bmp_bytes(fields);
  // The size field lies at bytes 34 to 37, lowest byte first, so 24 is stored as 24, 0, 0, 0. That
  // place holds only while the signature is two characters long.
  for (int i = 0; i < 4; ++i) bytes[34 + i] = uint8_t(size >> (8 * i));
  return bytes;
}

TEST(Bmp32Reader, FailuresPrintTwoMessagesAndReturnZero) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::string first_message;
    int32_t width;
    int32_t height;
  };
  BmpFields wrong_second;
  wrong_second.signature = "BA";
  BmpFields wrong_first;
  wrong_first.signature = "XM";
  // Goes through bmp_bytes directly, because bmp32 would set the depth back to 32. The height
  // stays at its default of 2.
  BmpFields deep;
  deep.depth = 24;
  deep.width = 3;
  deep.pixels = counting(24);
  // The size cases sit at the edges of 32-bit arithmetic: 67108864 pixels of 32 bits make 2^31
  // bits, 65536 x 65536 pixels of 4 bytes make 2^34 bytes, and -2^31 has no positive counterpart
  // in 32 bits.
  const Case cases[] = {
      {"second signature byte", bmp32(3, 2, counting(24), 24, wrong_second),
       "Invalid BMP headerl", 0, 0},
      {"first signature byte", bmp32(3, 2, counting(24), 24, wrong_first), "Invalid BMP headerl",
       0, 0},
      {"24 bits per pixel", bmp_bytes(deep), "bpp was 24\n", 3, 2},
      {"width 0, size computed", bmp32(0, 2, {}, 0), "Couldn't allocate 0 bytes\n", 0, 2},
      {"file ends inside the pixels", bmp32(3, 2, counting(10), 24), "Only read 10/24 bytes\n",
       3, 2},
      {"negative width", bmp32(-3, 2, counting(24), 24), "Invalid size -3x2\n", -3, 2},
      {"row length beyond 32 bits", bmp32(1 << 26, 1, counting(8), 0),
       "Invalid size 67108864x1\n", 1 << 26, 1},
      {"size beyond 32 bits", bmp32(65536, 65536, counting(8), 0),
       "Invalid size 65536x65536\n", 65536, 65536},
      {"height of -2^31", bmp32(1, INT_MIN, counting(8), 0), "Invalid size 1x-2147483648\n", 1,
       INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile temp("picture.bmp", c.file);
    Bmp32Read read(temp.c_str());
    EXPECT_EQ(read.result, 0u);
    EXPECT_EQ(read.output, c.first_message + "Couldn't load " + temp.path + "!\n");
    EXPECT_EQ(read.image.pixels, nullptr);
    // Width and height keep what the header said, sign included, when the failure comes after they
    // were read; with a wrong signature they are 0.
    EXPECT_EQ(read.image.width, c.width);
    EXPECT_EQ(read.image.height, c.height);
    EXPECT_TRUE(read.palette_clear());
  }
}

TEST(Bmp32Reader, MissingFile) {
  Bmp32Read read("no such picture.bmp");
  EXPECT_EQ(read.result, 0u);
  EXPECT_EQ(read.output, "Couldn't open no such picture.bmp\nCouldn't load no such picture.bmp!\n");
  EXPECT_EQ(read.image.pixels, nullptr);
  EXPECT_EQ(read.image.width, 0);
  EXPECT_EQ(read.image.height, 0);
  EXPECT_TRUE(read.palette_clear());
}

// The pixel data comes byte for byte from the pixel-data offset, as many bytes as the size field
// gives, or 4 x width x |height| when it is 0.
TEST(Bmp32Reader, PixelsAsTheFileHoldsThem) {
  struct Case {
    const char* name;
    int32_t height;
    uint32_t size_field;
    uint32_t size;
  };
  std::vector<uint8_t> pixels = counting(24);
  // Carriage return, Ctrl-Z and line feed are bytes that a text-mode stream may change or stop at
  // on some systems. They lie within the first 8 bytes, so the shortest case covers them too.
  pixels[5] = 0x0D;
  pixels[6] = 0x1A;
  pixels[7] = 0x0A;
  BmpFields gap;
  gap.table = {0xDE, 0xAD, 0xBE, 0xEF, 0xDE, 0xAD};  // six bytes between header and pixels
  // The computed size is 4 x 3 x 2 = 24 for either sign of the height. A size field other than 0
  // wins even when it disagrees with the rows: 8 is less than one row of 12 bytes, and 20 is more
  // than the single row.
  for (const Case& c : {Case{"size computed", 2, 0, 24}, Case{"top-down, size computed", -2, 0, 24},
                        Case{"size field", 2, 24, 24}, Case{"size field short of the rows", 2, 8, 8},
                        Case{"size field past the rows", -1, 20, 20}}) {
    SCOPED_TRACE(c.name);
    TempFile temp("picture.bmp", bmp32(3, c.height, pixels, c.size_field, gap));
    Bmp32Read read(temp.c_str());
    EXPECT_EQ(read.result, c.size);
    EXPECT_EQ(read.output, "");
    EXPECT_EQ(read.image.width, 3);
    EXPECT_EQ(read.image.height, c.height);
    ASSERT_NE(read.image.pixels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(read.image.pixels, read.image.pixels + c.size),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + c.size));
    EXPECT_TRUE(read.palette_clear());
  }
}

TEST(Bmp32Reader, FieldValues) {
  TempFile temp("fields", {0x36, 0x04, 0x00, 0x00, 0x99});
  FILE* file = fopen(temp.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // 0x36 + 0x04 * 256 is 1078, and the next two bytes are 0, so widths of 4 and 2 agree. The
  // second call reads from offset 0 again, wherever the first one stopped.
  EXPECT_EQ(read_le_value(file, 0, 4), 1078u);
  EXPECT_EQ(read_le_value(file, 0, 2), 1078u);
  EXPECT_EQ(fgetc(file), 0x00);  // left behind the bytes read
  EXPECT_EQ(read_le_value(file, 3, 4), 0xFFFF9900u);  // past the end each byte counts as 255
  EXPECT_EQ(read_le_value(file, 4, 1), 0x99u);
  // There is no position before the start of the file; the result is then 0 and not the bytes at
  // the current position.
  EXPECT_EQ(read_le_value(file, -1, 4), 0u);
  fclose(file);
}

TEST(Bmp32Pack, DropsTheFourthByteOfEachPixel) {
  const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> packed(6, 0xEE);
  pack_pixels(source.data(), packed.data(), 2, 1);
  EXPECT_EQ(packed, (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));

  // Source and destination are one buffer. Pixel n moves from byte 4n to byte 3n, so the walk has
  // to go from front to back: the last pixel goes from 12 to 9. Only the first 12 bytes are
  // compared, as the rest is left over.
  std::vector<uint8_t> in_place = counting(16);
  pack_pixels(in_place.data(), in_place.data(), 2, 2);
  EXPECT_EQ(std::vector<uint8_t>(in_place.begin(), in_place.begin() + 12),
            (std::vector<uint8_t>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));

  struct Size {
    int32_t width;
    int32_t height;
  };
  for (const Size& s : {Size{0, 5}, Size{-1, 3}, Size{65536, 32768}}) {  // 2^31 wraps negative
    std::vector<uint8_t> untouched(6, 0xEE);
    // A product of width and height that is zero or negative must copy nothing; the buffers hold
    // only two pixels.
    pack_pixels(source.data(), untouched.data(), s.width, s.height);
    EXPECT_EQ(untouched, std::vector<uint8_t>(6, 0xEE)) << s.width << "x" << s.height;
  }
}

}  // namespace
