// The sharp scaling of the 320x200 picture onto 4:3 pictures of any size.
#include "sharp_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Colour index = column % 256 on even rows, 255 - that on odd rows; entry i is (i, 255 - i, i / 2).
struct Checker {
  std::array<uint8_t, 64000> pixels;
  std::array<uint8_t, 768> palette;
  Checker() {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        pixels[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(y % 2 ? 255 - x % 256 : x % 256);
    for (int i = 0; i < 256; ++i) {
      palette[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(i);
      palette[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(255 - i);
      palette[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(i / 2);
    }
  }
  // Blue, green, red of screen pixel (x, y).
  std::array<uint8_t, 3> bgr(int x, int y) const {
    const uint8_t* rgb = &palette[size_t{pixels[static_cast<size_t>(y * 320 + x)]} * 3];
    return {rgb[2], rgb[1], rgb[0]};
  }
};

std::vector<uint8_t> scaled(const Checker& c, int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width * height * 4), 0xEE);
  SharpScaler(width, height).scale(c.pixels.data(), c.palette, out.data(), width * 4);
  return out;
}

std::array<uint8_t, 4> at(const std::vector<uint8_t>& out, int width, int x, int y) {
  const uint8_t* p = &out[static_cast<size_t>((y * width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

TEST(SharpScale, WholeRatiosMakeExactBlocks) {
  const Checker c;
  // 4:3 at whole ratios means blocks of 5k x 6k: 1600x1200 is the default video size.
  for (auto [width, height, bx, by] : {std::array{1600, 1200, 5, 6}}) {
    const std::vector<uint8_t> out = scaled(c, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto want = c.bgr(x / bx, y / by);
        ASSERT_EQ(at(out, width, x, y), (std::array<uint8_t, 4>{want[0], want[1], want[2], 0}))
            << width << "x" << height << " at " << x << "," << y;
      }
  }
}

TEST(SharpScale, OtherRatiosBlendOnlyAtTheSeams) {
  const Checker c;
  // 320x240: 5 screen rows make 6 output rows; an output row that a seam between two screen
  // rows crosses is their mean by area, the others are the screen row itself.
  const std::vector<uint8_t> out = scaled(c, 320, 240);
  const struct {
    int row, upper;
    double upper_share;  // the rest from screen row upper + 1
  } rows[] = {{0, 0, 1.0}, {1, 0, 0.2}, {2, 1, 0.4}, {3, 2, 0.6}, {4, 3, 0.8}, {5, 4, 1.0},
              {6, 5, 1.0}, {7, 5, 0.2}};
  for (int x : {0, 100, 319}) {
    for (const auto& r : rows) {
      const auto upper = c.bgr(x, r.upper), lower = c.bgr(x, r.upper + 1);
      for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(at(out, 320, x, r.row)[channel],
                    r.upper_share * upper[channel] + (1 - r.upper_share) * lower[channel], 0.51)
            << "row " << r.row << " column " << x;
    }
  }
}

TEST(SharpScale, OtherShapesAreLetterboxedOnBlack) {
  const Checker c;
  // 1920x1080: the 4:3 picture is 1440 wide from column 240, the rest black.
  const std::vector<uint8_t> out = scaled(c, 1920, 1080);
  const std::array<uint8_t, 4> black{0, 0, 0, 0};
  for (int y : {0, 539, 1079}) {
    EXPECT_EQ(at(out, 1920, 0, y), black);
    EXPECT_EQ(at(out, 1920, 239, y), black);
    EXPECT_EQ(at(out, 1920, 1680, y), black);
    EXPECT_EQ(at(out, 1920, 1919, y), black);
  }
  const auto first = c.bgr(0, 0);
  EXPECT_EQ(at(out, 1920, 240, 0), (std::array<uint8_t, 4>{first[0], first[1], first[2], 0}));
  // Tall pictures get bars above and below: 800x1000 holds 800x600 from row 200.
  const std::vector<uint8_t> tall = scaled(c, 800, 1000);
  EXPECT_EQ(at(tall, 800, 400, 199), black);
  EXPECT_EQ(at(tall, 800, 400, 800), black);
  EXPECT_NE(at(tall, 800, 1, 200), black);
}

}  // namespace
