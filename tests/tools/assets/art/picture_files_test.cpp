// The generated pictures are the one kind of BMP file the demo's reader takes, with
// demo_palette as their colour table, of the sizes the effects need, and the same every time.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "demo/demo_palette.h"
#include "generated.h"

namespace {

uint32_t le(const std::vector<uint8_t>& b, std::size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

TEST(PictureFiles, AreUncompressedBottomUp8BitWithTheDemoPaletteAndNoGaps) {
  for (const PictureFile& f : picture_files) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> b = f.make();
    ASSERT_GT(b.size(), 1078u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le(b, 2, 4), b.size());  // file length
    EXPECT_EQ(le(b, 10, 4), 1078u);    // pixels right behind the colour table
    EXPECT_EQ(le(b, 14, 4), 40u);      // info header length
    const uint32_t width = le(b, 18, 4);
    const auto height = static_cast<int32_t>(le(b, 22, 4));
    EXPECT_EQ(width % 4, 0u);  // no row padding
    EXPECT_GT(height, 0);      // bottom row first
    EXPECT_EQ(le(b, 26, 2), 1u);
    EXPECT_EQ(le(b, 28, 2), 8u);
    EXPECT_EQ(le(b, 30, 4), 0u);  // no compression
    const uint32_t colours = le(b, 46, 4);
    EXPECT_TRUE(colours == 0 || colours == 256) << colours;
    EXPECT_EQ(b.size(), 1078u + width * static_cast<uint32_t>(height));
    for (int i = 0; i < 256; ++i) {
      const uint8_t* entry = &b[54 + 4 * i];
      EXPECT_EQ(entry[0], demo_palette[3 * i + 2]) << "blue of " << i;
      EXPECT_EQ(entry[1], demo_palette[3 * i + 1]) << "green of " << i;
      EXPECT_EQ(entry[2], demo_palette[3 * i + 0]) << "red of " << i;
      EXPECT_EQ(entry[3], 0) << "reserved of " << i;
    }
  }
}

TEST(PictureFiles, PassTheDemosReaderTopRowFirst) {
  for (const PictureFile& f : picture_files) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = f.make();
    const ReadPicture& p = generated(f.name);
    ASSERT_TRUE(p.read) << p.report;
    const int32_t w = p.image.width, h = p.image.height;
    const std::string tail = std::string(f.name) + ": " + std::to_string(w) + "x" + std::to_string(h) +
                             ", colors: 256, size: " + std::to_string(w * h) + " B\n";
    EXPECT_NE(p.report.find(tail), std::string::npos) << p.report;
    for (int i = 0; i < 768; ++i) ASSERT_EQ(p.image.palette[i], demo_palette[i] >> 2) << i;
    // The file's last row is the picture's top row.
    EXPECT_EQ(std::memcmp(p.image.pixels, &bytes[1078 + static_cast<std::size_t>(h - 1) * w], w), 0);
  }
}

TEST(PictureFiles, HaveTheSizesTheEffectsNeed) {
  constexpr int32_t any = std::numeric_limits<int32_t>::max();
  const struct {
    const char* name;
    int32_t min_width, max_width, min_height, max_height;
  } cases[] = {
      {"font3.bmp", 256, 256, 256, 256},  // 16 x 16 cells of 16 x 16
      {"top.bmp", 4, any, 1, any},
      {"logo.bmp", 297, any, 8, 96},      // slices up to column 296
      {"tile.bmp", 64, 64, 64, 64},
      {"skytile.bmp", 256, 256, 256, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadPicture& p = generated(c.name);
    ASSERT_TRUE(p.read);
    EXPECT_GE(p.image.width, c.min_width);
    EXPECT_LE(p.image.width, c.max_width);
    EXPECT_GE(p.image.height, c.min_height);
    EXPECT_LE(p.image.height, c.max_height);
  }
}

TEST(Generator, MakesTheSameBytesEveryTime) {
  for (const PictureFile& f : picture_files) EXPECT_EQ(f.make(), f.make()) << f.name;
  EXPECT_EQ(make_plane_map(), make_plane_map());
}

}  // namespace
