// The GIF and 32-bit BMP readers on files written by giflib, ImageMagick and Pillow, against
// Pillow's own decoding of each file (see make_fixtures.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/bmp32.h"
#include "gfx/gif.h"

namespace {

// Takes fixture names of one kind from the manifest, loads each picture and compares the result
// with the .ref file of the same name. A .ref file starts with little-endian 32-bit numbers, read
// by le32, with raw bytes after them. The two decoding tests insist on at least one name, because
// a loop over an empty list would pass without checking anything.
const std::string fixtures = READER_FIXTURE_DIR;

std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top byte is widened to unsigned before its shift, since a value of 128 or more would not fit
// a signed int there. The final cast brings back the sign: FC FF FF FF gives -4.
int32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
  return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
}

// The names in the manifest of the given kind.
std::vector<std::string> fixture_names(const std::string& kind) {
  std::ifstream manifest(fixtures + "/manifest.txt");
  std::vector<std::string> names;
  std::string line_kind, name;
  while (manifest >> line_kind >> name) {
    if (line_kind == kind) names.push_back(name);
  }
  return names;
}

TEST(EncodedGif, EveryFileDecodesAsPillowDecodesIt) {
  const std::vector<std::string> names = fixture_names("gif");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = fixtures + "/" + name + ".gif";
    const std::vector<uint8_t> ref = file_bytes(fixtures + "/" + name + ".ref");
    const int32_t width = le32(ref, 0);
    const int32_t height = le32(ref, 4);
    const size_t entries = size_t(le32(ref, 8));
    // Width, height and entry count take 12 bytes, then come three bytes per palette entry and one
    // byte per pixel. With 4 entries the pixels start at byte 24.
    const uint8_t* ref_palette = ref.data() + 12;
    const uint8_t* ref_pixels = ref_palette + 3 * entries;

    int32_t sized_width = 0;
    int32_t sized_height = 0;
    // This call asks for the size alone and the later one for pixels and palette alone, so both
    // pairs of outputs are shown to be optional.
    ASSERT_EQ(load_gif(path.c_str(), nullptr, nullptr, &sized_width, &sized_height), 1);
    EXPECT_EQ(sized_width, width);
    EXPECT_EQ(sized_height, height);

    // The 16 extra bytes are a guard: they must still hold 0xEE afterwards, or the reader wrote
    // past width x height.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) + 16, 0xEE);
    std::vector<uint8_t> palette(768, 0xEE);
    ASSERT_EQ(load_gif(path.c_str(), pixels.data(), palette.data(), nullptr, nullptr), 1);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end() - 16),
              std::vector<uint8_t>(ref_pixels, ref_pixels + size_t(width) * size_t(height)));
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 16, pixels.end()), std::vector<uint8_t>(16, 0xEE));
    // Entries the file doesn't have must come back as 0, not 0xEE. Those it has drop from 8 bits
    // to 6, so 255 becomes 63.
    std::vector<uint8_t> expected_palette(768, 0);
    for (size_t i = 0; i < 3 * entries; ++i) expected_palette[i] = uint8_t(ref_palette[i] >> 2);
    EXPECT_EQ(palette, expected_palette);
  }
}

TEST(EncodedBmp32, EveryFileHoldsItsPixelsInFileOrder) {
  const std::vector<std::string> names = fixture_names("bmp32");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = fixtures + "/" + name + ".bmp";
    const std::vector<uint8_t> ref = file_bytes(fixtures + "/" + name + ".ref");
    // There is no palette here, so the pixels follow the 8 bytes of width and height directly.
    const std::vector<uint8_t> expected(ref.begin() + 8, ref.end());

    Image image;
    testing::internal::CaptureStdout();
    const uint32_t size = load_bmp32(path.c_str(), &image);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(image.width, le32(ref, 0));
    EXPECT_EQ(image.height, le32(ref, 4));
    // This has to come before the repacking, which overwrites the same buffer.
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + size), expected);

    // Repacked in place, each pixel keeps blue, green and red.
    pack_pixels(image.pixels, image.pixels, image.width, std::abs(image.height));
    // Pixel 2 now starts at byte 6 but came from byte 8, its fourth byte having been dropped.
    for (size_t i = 0; i < expected.size() / 4; ++i) {
      ASSERT_EQ(0, memcmp(image.pixels + 3 * i, expected.data() + 4 * i, 3)) << "pixel " << i;
    }
    free(image.pixels);
  }
}

TEST(EncodedBmp32, ATwentyFourBitFileIsRefused) {
  for (const std::string& name : fixture_names("bmp24")) {
    const std::string path = fixtures + "/" + name + ".bmp";
    Image image;
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_bmp32(path.c_str(), &image), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bpp was 24\nCouldn't load " + path + "!\n");
    // A refusal leaves no buffer to free, though the size has already been filled in.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 4);
  }
}

}  // namespace
