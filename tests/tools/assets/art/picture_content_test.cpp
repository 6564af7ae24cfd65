// What the effects need of the pictures' content: glyphs where the scroll text looks, a logo
// whose slices hold whole letters, textures that repeat without seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "fx/logo_slices.h"
#include "generated.h"

namespace {

// The pixels of the font cell of one code, row by row.
std::vector<uint8_t> font_cell(const ReadPicture& font, int code) {
  std::vector<uint8_t> cell;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) cell.push_back(font.at(code % 16 * 16 + x, code / 16 * 16 + y));
  return cell;
}

TEST(Font, HasADistinctGlyphForEveryPrintableCodeAndNothingElse) {
  const ReadPicture& font = generated("font3.bmp");
  ASSERT_TRUE(font.read);
  std::set<std::vector<uint8_t>> glyphs;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::vector<uint8_t> cell = font_cell(font, code);
    const auto ink = std::count_if(cell.begin(), cell.end(), [](uint8_t v) { return v != 0; });
    if (code < 33 || code > 126) {
      EXPECT_EQ(ink, 0);  // the blank, the controls and the codes above 126 draw nothing
      continue;
    }
    EXPECT_GE(ink, 12);
    EXPECT_TRUE(glyphs.insert(cell).second) << "same as another glyph";
  }
}

TEST(Font, GlyphsFitTheAdvanceAndAreRingedDarkOnTheirShadedFill) {
  const ReadPicture& font = generated("font3.bmp");
  ASSERT_TRUE(font.read);
  std::set<uint8_t> fill;
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(code);
    const std::vector<uint8_t> cell = font_cell(font, code);
    const auto at = [&](int x, int y) -> uint8_t {
      return x < 0 || y < 0 || x > 15 || y > 15 ? 0 : cell[y * 16 + x];
    };
    int left = 16, right = -1;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = at(x, y);
        if (v == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        if (v < 130) continue;
        fill.insert(v);
        // A bright pixel never meets the background: the outline lies between, also over
        // the cell's top and side edges (descenders may reach the bottom edge).
        for (int dy = -1; dy <= 1 && y + dy <= 15; ++dy)
          for (int dx = -1; dx <= 1; ++dx) EXPECT_NE(at(x + dx, y + dy), 0) << "at " << x << "," << y;
      }
    }
    // The scroller advances 14 columns a glyph: ink and outline within 14 columns.
    EXPECT_LE(right - left + 1, 14);
  }
  EXPECT_GE(fill.size(), 8u);  // a gradient, not one colour
}

TEST(Logo, EachSliceHoldsOneWholeLetterClearOfItsEdges) {
  const ReadPicture& logo = generated("logo.bmp");
  ASSERT_TRUE(logo.read);
  const auto& bounds = logo_slice_bounds;
  const auto column_blank = [&](int x) {
    for (int y = 0; y < logo.image.height; ++y)
      if (logo.at(x, y) != 0) return false;
    return true;
  };
  for (int x = 0; x < bounds[0]; ++x) EXPECT_TRUE(column_blank(x)) << x;
  for (int x = bounds[6]; x < logo.image.width; ++x) EXPECT_TRUE(column_blank(x)) << x;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Two free columns at each edge: whatever the sways, no slice shows a cut stroke.
    for (int x : {bounds[i], bounds[i] + 1, bounds[i + 1] - 2, bounds[i + 1] - 1})
      EXPECT_TRUE(column_blank(x)) << x;
    // The ink spans most of the slice, and every column between its ends holds some.
    int first = -1, last = -1;
    for (int x = bounds[i]; x < bounds[i + 1]; ++x) {
      if (column_blank(x)) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0);
    for (int x = first; x <= last; ++x) EXPECT_FALSE(column_blank(x)) << x;
    EXPECT_GE(last - first + 1, bounds[i + 1] - bounds[i] - 10);
  }
}

// The mean absolute difference of neighbouring texels, across the wrap and inside.
TEST(Textures, RepeatWithoutSeams) {
  for (const char* name : {"tile.bmp", "skytile.bmp"}) {
    SCOPED_TRACE(name);
    const ReadPicture& t = generated(name);
    ASSERT_TRUE(t.read);
    const int w = t.image.width, h = t.image.height;
    long inside_x = 0, seam_x = 0, inside_y = 0, seam_y = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int right = std::abs(t.at(x, y) - t.at((x + 1) % w, y));
        const int below = std::abs(t.at(x, y) - t.at(x, (y + 1) % h));
        (x == w - 1 ? seam_x : inside_x) += right;
        (y == h - 1 ? seam_y : inside_y) += below;
      }
    }
    const double inside_mean_x = double(inside_x) / ((w - 1) * h), seam_mean_x = double(seam_x) / h;
    const double inside_mean_y = double(inside_y) / ((h - 1) * w), seam_mean_y = double(seam_y) / w;
    EXPECT_LE(seam_mean_x, 1.5 * inside_mean_x + 1);
    EXPECT_LE(seam_mean_y, 1.5 * inside_mean_y + 1);
  }
}

std::vector<uint8_t> sorted_texels(const ReadPicture& t) {
  std::vector<uint8_t> texels(t.image.pixels, t.image.pixels + t.image.width * t.image.height);
  std::sort(texels.begin(), texels.end());
  return texels;
}

TEST(Textures, AreOpaque) {
  for (const char* name : {"tile.bmp", "skytile.bmp"}) {
    const ReadPicture& t = generated(name);
    ASSERT_TRUE(t.read);
    EXPECT_NE(sorted_texels(t)[0], 0) << name;  // colour 0 is black: no texture wants it
  }
}

// The plane band scales each texel's index by the map's brightness, so the sky texture must
// be bright enough to show that darkening.
TEST(Textures, SkyIsMostlyBrightEnoughToDarken) {
  const ReadPicture& sky = generated("skytile.bmp");
  ASSERT_TRUE(sky.read);
  const std::vector<uint8_t> texels = sorted_texels(sky);
  EXPECT_GE(texels[texels.size() / 10], 40);       // nine in ten at least purple
  EXPECT_GE(texels[texels.size() / 2], 96);        // the median at least red
  EXPECT_GE(texels[texels.size() * 9 / 10], 192);  // highlights of yellow and white
}

}  // namespace
