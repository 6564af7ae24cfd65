// The 8-bit BMP reader on pictures written by Pillow and ImageMagick, compared pixel for pixel
// with each encoder's own view of the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/bmp.h"
#include "gfx/load_file.h"

namespace {

// Runs read_bmp on sample pictures from ENCODED_BMP_DIR. Each readable picture has an .expect file
// beside it, from which the test takes the size, the colour count, the pixel indices and the
// palette to compare. The second test goes through layouts the reader refuses and checks the
// reason it gives. Both collect the messages through read_to_string.
std::string encoded(const std::string& name) { return std::string(ENCODED_BMP_DIR) + "/" + name; }

uint32_t le32(const uint8_t* bytes) {
  // The top byte is made unsigned before the shift, as 128 or more shifted by 24 does not fit a
  // signed int.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string read_to_string(const std::string& path, Image* image, bool* ok) {
  char* text = nullptr;
  size_t length = 0;
  FILE* sink = open_memstream(&text, &length);
  *ok = read_bmp(path.c_str(), image, sink);
  // The text and its length are final only once the stream is closed.
  std::fclose(sink);
  std::string messages(text, length);
  std::free(text);
  return messages;
}

TEST(EncodedBmp, ReadsWhatTheEncodersWrote) {
  for (const char* name : {"pillow_64x48", "pillow_16_colours", "pillow_256x256", "magick_bmp3"}) {
    SCOPED_TRACE(name);
    int32_t length = 0;
    uint8_t* expect = load_file(encoded(std::string(name) + ".expect").c_str(), &length);
    ASSERT_NE(expect, nullptr);
    // The .expect file holds three 4-byte numbers, one byte per pixel, then three bytes per
    // colour. For 64 x 48 with 256 colours that is 12 + 3072 + 768 = 3852 bytes, and the length
    // check guards the reads below.
    const uint32_t width = le32(expect), height = le32(expect + 4), colours = le32(expect + 8);
    const uint8_t* indices = expect + 12;
    const uint8_t* palette = indices + width * height;
    ASSERT_EQ(static_cast<uint32_t>(length), 12 + width * height + 3 * colours);

    const std::string path = encoded(std::string(name) + ".bmp");
    Image image{};
    bool ok = false;
    const std::string messages = read_to_string(path, &image, &ok);
    ASSERT_TRUE(ok) << messages;
    EXPECT_EQ(messages, path + ": " + std::to_string(width) + "x" + std::to_string(height) +
                            ", colors: " + std::to_string(colours) +
                            ", size: " + std::to_string(width * height) + " B\n");
    ASSERT_EQ(image.width, static_cast<int32_t>(width));
    ASSERT_EQ(image.height, static_cast<int32_t>(height));
    for (uint32_t i = 0; i < width * height; ++i) {
      ASSERT_EQ(image.pixels[i], indices[i]) << "row " << i / width << " column " << i % width;
    }
    for (uint32_t i = 0; i < 3 * colours; ++i) {
      // The expected palette has 8-bit levels, in the reader's own colour order, so 255 is
      // compared as 63.
      ASSERT_EQ(image.palette[i], palette[i] >> 2) << "entry " << i / 3;
    }
    std::free(image.pixels);
    std::free(expect);
  }
}

TEST(EncodedBmp, RefusesTheEncodersOtherLayouts) {
  const std::pair<const char*, const char*> cases[] = {
      {"magick_bmp5", "info header of 124 bytes, not 40"},
      {"magick_rle", "compression method 1"},
      {"magick_4bit", "4 bits per pixel, not 8"},
      {"pillow_width_6", "width 6 needs row padding"},
      {"pillow_rgb", "24 bits per pixel, not 8"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const std::string path = encoded(std::string(name) + ".bmp");
    Image image{};
    // Starts as true, so a false afterwards must come from the reader.
    bool ok = true;
    EXPECT_EQ(read_to_string(path, &image, &ok), path + ": unsupported BMP (" + reason + ").\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(image.pixels, nullptr);
  }
}

}  // namespace
