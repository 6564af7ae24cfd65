// The GIF reader on small files built field by field: the header, the palette, the code stream
// and its sub-blocks, and malformed data.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "bmp_fixture.h"
#include "gfx/gif.h"
#include "gif_bytes.h"

namespace {

constexpr uint8_t untouched = 0xEE;

// One call of load_gif with every output, each prefilled with `untouched`; the pixel buffer
// holds `room` bytes.
struct GifRead {
  int32_t result;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette = std::vector<uint8_t>(768, untouched);
  int32_t width = -7;
  int32_t height = -7;

  GifRead(const std::vector<uint8_t>& file, size_t room) : pixels(room, untouched) {
    TempFile temp("image.gif", file);
    result = load_gif(temp.c_str(), pixels.data(), palette.data(), &width, &height);
  }
};

std::vector<uint8_t> written(const GifRead& read) {
  std::vector<uint8_t> out = read.pixels;
  while (!out.empty() && out.back() == untouched) out.pop_back();
  return out;
}

TEST(GifHeader, ResultsAndWhatTheyLeaveWritten) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int32_t result;
    bool sized;  // palette, width and height written
  };
  GifFields plain;
  plain.data = pack_codes(2, {4, 1, 2, 3, 0, 5});
  GifFields version = plain;
  version.signature = "GIFxyz";
  GifFields not_gif = plain;
  not_gif.signature = "GIX89a";
  GifFields size_one = plain;
  size_one.min_code_size = 1;
  GifFields size_ten = plain;
  size_ten.min_code_size = 10;
  GifFields size_nine = plain;
  size_nine.min_code_size = 9;
  size_nine.data = pack_codes(9, {512, 1, 2, 3, 0, 513});
  std::vector<uint8_t> cut = gif_bytes(plain);
  cut.resize(15);  // the file ends inside the colour table
  const Case cases[] = {
      {"GIF89a", gif_bytes(plain), 1, true},
      {"any version bytes", gif_bytes(version), 1, true},
      {"not GIF", gif_bytes(not_gif), -2, false},
      {"too short to tell", {'G', 'I'}, -2, false},
      {"minimum code size 1", gif_bytes(size_one), -3, true},
      {"minimum code size 10", gif_bytes(size_ten), -3, true},
      {"minimum code size 9", gif_bytes(size_nine), 1, true},
      {"ends inside the header", cut, -3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifRead read(c.file, 4);
    EXPECT_EQ(read.result, c.result);
    const std::vector<uint8_t> decoded = {1, 2, 3, 0};
    EXPECT_EQ(written(read), c.result == 1 ? decoded : std::vector<uint8_t>{});
    EXPECT_EQ(read.palette[0] != untouched, c.sized);
    EXPECT_EQ(read.width != -7 && read.height != -7, c.sized);
    if (c.sized && c.file.size() > 30) {
      EXPECT_EQ(read.width, 4);
      EXPECT_EQ(read.height, 1);
    }
  }
}

TEST(GifHeader, MissingFile) {
  std::vector<uint8_t> palette(768, untouched);
  int32_t width = -7;
  EXPECT_EQ(load_gif("no such file.gif", nullptr, palette.data(), &width, nullptr), -1);
  EXPECT_EQ(palette[0], untouched);
  EXPECT_EQ(width, -7);
}

TEST(GifHeader, WithoutPixelsOnlyThePaletteAndSizeAreRead) {
  GifFields f;
  f.width = 0x1234;
  f.height = 0x0201;
  f.min_code_size = 12;  // never read
  TempFile temp("image.gif", gif_bytes(f));
  std::vector<uint8_t> palette(768, untouched);
  int32_t width = 0;
  int32_t height = 0;
  EXPECT_EQ(load_gif(temp.c_str(), nullptr, palette.data(), &width, &height), 1);
  EXPECT_EQ(width, 0x1234);
  EXPECT_EQ(height, 0x0201);
  EXPECT_EQ(palette[11], 0x80 >> 2);
  EXPECT_EQ(load_gif(temp.c_str(), nullptr, nullptr, nullptr, nullptr), 1);
}

// The low three bits of the screen flags say how many palette bytes follow, whatever the
// colour-table flag; the image's size read behind them shows that exactly that many were read.
TEST(GifPalette, SizeFromTheFlagsAndLevelsShiftedToSixBits) {
  struct Case {
    uint8_t flags;
    size_t bytes;
  };
  for (const Case& c : {Case{0x80, 6}, Case{0x87, 768}, Case{0x01, 12}, Case{0x84, 96}}) {
    SCOPED_TRACE(int(c.flags));
    GifFields f;
    f.screen_flags = c.flags;
    f.table.resize(c.bytes);
    for (size_t i = 0; i < c.bytes; ++i) f.table[i] = uint8_t(i * 7 + 3);
    f.table[0] = 255;
    f.table[1] = 4;
    f.table[2] = 3;
    f.data = pack_codes(2, {4, 1, 2, 3, 0, 5});
    GifRead read(gif_bytes(f), 4);
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.width, 4);
    EXPECT_EQ(read.pixels, (std::vector<uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(read.palette[0], 63);
    EXPECT_EQ(read.palette[1], 1);
    EXPECT_EQ(read.palette[2], 0);
    for (size_t i = 3; i < 768; ++i) {
      ASSERT_EQ(read.palette[i], i < c.bytes ? f.table[i] >> 2 : 0) << "palette byte " << i;
    }
  }
}

// Code streams and the pixels they stand for; widths as an encoder would pack them.
TEST(GifDecode, CodeStreams) {
  struct Case {
    const char* name;
    int min_code_size;
    std::vector<int> codes;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      // clear 4, end 5, first table code 6; codes start 3 bits wide
      {"code size 2", 2, {4, 1, 6, 2, 3, 7, 5}, {1, 1, 1, 2, 3, 1, 1, 2}},
      {"the code being defined", 2, {4, 3, 6, 7, 5}, {3, 3, 3, 3, 3, 3}},
      {"a run of clear codes counts as one", 2, {4, 4, 4, 1, 2, 5}, {1, 2}},
      {"a clear code, then the end code", 2, {4, 2, 3, 4, 5, 1}, {2, 3}},
      {"a table code right after a clear code is 0", 2, {4, 7, 2, 6, 5}, {0, 2, 0, 2}},
      {"a clear code starts the table anew", 2, {4, 1, 2, 4, 3, 6, 5}, {1, 2, 3, 3, 3}},
      {"no clear code first", 2, {1, 6, 5}, {1, 0, 1}},
      // clear 256, end 257; roots above 255 give their low 8 bits
      {"code size 9", 9, {512, 300, 511, 256, 514, 513}, {44, 255, 0, 44, 255}},
      {"code size 8", 8, {256, 65, 66, 258, 260, 257}, {65, 66, 65, 66, 65, 66, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifFields f;
    f.min_code_size = c.min_code_size;
    f.width = uint16_t(c.pixels.size());
    f.data = pack_codes(c.min_code_size, c.codes);
    GifRead read(gif_bytes(f), c.pixels.size() + 4);
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(written(read), c.pixels);
  }
}

// With a minimum code size of 8, codes are 9 bits wide up to the one that defines entry 511,
// the 255th after the clear code; the next one is 10 bits wide.
TEST(GifDecode, WidthGrowsRightAfterTheEntryAtTheLimit) {
  std::vector<std::pair<int, int>> codes = {{256, 9}};
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 255; ++i) {
    codes.emplace_back(i, 9);
    pixels.push_back(uint8_t(i));
  }
  codes.emplace_back(258, 10);  // entry 258: bytes 0 and 1
  codes.emplace_back(257, 10);
  pixels.push_back(0);
  pixels.push_back(1);
  GifFields f;
  f.min_code_size = 8;
  f.width = uint16_t(pixels.size());
  f.data = pack_codes(codes);
  GifRead read(gif_bytes(f), pixels.size());
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(read.pixels, pixels);
}

// Each code the one being defined: entry k stands for k - 4 zeros, up to entry 4095, the
// longest string a table holds. Then the table is full: the width stays 12, and neither 4095
// again nor a root defines anything more.
TEST(GifDecode, FullTableAndLongestString) {
  std::vector<int> codes = {4, 0};
  size_t zeros = 1;
  for (int k = 6; k < 4096; ++k) {
    codes.push_back(k);
    zeros += size_t(k - 4);
  }
  codes.insert(codes.end(), {4095, 1, 5});
  zeros += 4091;
  GifFields f;
  f.width = 4096;
  f.height = uint16_t((zeros + 1 + 4095) / 4096);
  f.data = pack_codes(2, codes);
  GifRead read(gif_bytes(f), zeros + 1 + 8);
  EXPECT_EQ(read.result, 1);
  std::vector<uint8_t> pixels(zeros, 0);
  pixels.push_back(1);
  EXPECT_EQ(written(read), pixels);
  EXPECT_EQ(gif_code_size, 12);
  EXPECT_EQ(gif_next_code, 4096);
}

// Codes assembled across the length bytes of the sub-blocks: any split, the same pixels.
TEST(GifDecode, CodesStraddleSubBlocks) {
  std::vector<int> codes = {16};
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 300; ++i) {
    codes.push_back((i * 7) % 16);
    pixels.push_back(uint8_t((i * 7) % 16));
  }
  codes.push_back(17);
  for (size_t block_size : {1, 2, 3, 5, 254, 255}) {
    SCOPED_TRACE(block_size);
    GifFields f;
    f.min_code_size = 4;
    f.width = uint16_t(pixels.size());
    f.data = pack_codes(4, codes);
    f.block_size = block_size;
    GifRead read(gif_bytes(f), pixels.size());
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.pixels, pixels);
  }
}

// Malformed streams end the decode with what was decoded well before, and nothing is written
// beyond the picture's width x height pixels.
TEST(GifDecode, MalformedDataEndsTheDecode) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> pixels;
  };
  // minimum code size 3: clear 8, end 9, codes 4 bits wide for the first six entries
  GifFields base;
  base.min_code_size = 3;
  base.width = 8;
  base.data = pack_codes(3, {8, 1, 2, 3});  // two whole bytes, no end code
  GifFields no_end_code = base;
  GifFields no_terminator = base;
  no_terminator.terminated = false;
  std::vector<uint8_t> short_block = gif_bytes(no_terminator);
  short_block[short_block.size() - 3] = 200;  // the sub-block claims 200 bytes; the file has 2
  std::vector<uint8_t> inside_a_code = gif_bytes(no_terminator);
  inside_a_code.pop_back();
  inside_a_code[inside_a_code.size() - 2] = 1;
  std::vector<uint8_t> no_data = gif_bytes(no_terminator);
  no_data.resize(no_data.size() - 3);
  GifFields too_many = base;
  too_many.width = 2;
  too_many.height = 2;
  too_many.data = pack_codes(3, {8, 1, 2, 3, 4, 5, 6, 9});
  GifFields long_string = base;
  long_string.width = 3;
  long_string.data = pack_codes(3, {8, 1, 2, 10, 9});  // 1 2, then 1 2 of which one fits
  GifFields undefined = base;
  // 12 lies beyond the next code, 10: decoded as the code being defined would be, and kept as
  // the previous code; then 11, the code being defined, walks from 12, which never was
  undefined.data = pack_codes(3, {8, 1, 12, 11, 2, 9});
  GifFields cycle = base;
  // 11, beyond the next code 10, then 2 defines entry 11 with 11 itself as its prefix
  cycle.data = pack_codes(3, {8, 1, 11, 2, 11, 3, 9});
  const Case cases[] = {
      {"zero-length sub-block before the end code", gif_bytes(no_end_code), {1, 2, 3}},
      {"end of file before the end code", gif_bytes(no_terminator), {1, 2, 3}},
      {"sub-block cut short by the end of the file", short_block, {1, 2, 3}},
      {"end of file inside a code", inside_a_code, {1}},
      {"end of file right after the code size", no_data, {}},
      {"more codes than pixels", gif_bytes(too_many), {1, 2, 3, 4}},
      {"a string longer than the pixels left", gif_bytes(long_string), {1, 2, 1}},
      {"a walk to an entry not yet defined", gif_bytes(undefined), {1, 1, 1}},
      {"an entry that is its own prefix", gif_bytes(cycle), {1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifRead read(c.file, 16);
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(written(read), c.pixels);
  }
}

}  // namespace
