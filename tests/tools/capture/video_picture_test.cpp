// The video's picture: sharp-scaled into the largest 4:3 rectangle, black around it.
#include "video_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/shown_colours.h"

namespace {

// Colour index = column % 256 on even rows, 255 - that on odd rows, through a DAC of
// entry i = (i / 4, 63 - i / 4, i / 8).
struct Checker {
  std::array<uint8_t, 64000> frame;
  std::array<uint8_t, 768> dac;
  Checker() {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        frame[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(y % 2 ? 255 - x % 256 : x % 256);
    for (int i = 0; i < 256; ++i) {
      dac[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(i / 4);
      dac[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(63 - i / 4);
      dac[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(i / 8);
    }
  }
  uint32_t colour(int x, int y) const {
    return shown_colour_table(dac.data())[frame[static_cast<size_t>(y * 320 + x)]];
  }
  std::vector<uint32_t> drawn(int width, int height) const {
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0xEEEEEE);
    VideoPicture(width, height).draw(frame.data(), dac.data(), out.data(), width);
    return out;
  }
};

TEST(VideoPicture, TheDefaultSizeMakesEveryScreenPixelAnExactBlock) {
  const Checker c;
  const std::vector<uint32_t> out = c.drawn(1600, 1200);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x)
      ASSERT_EQ(out[static_cast<size_t>(y * 1600 + x)], c.colour(x / 5, y / 6)) << x << "," << y;
}

TEST(VideoPicture, OtherShapesAreLetterboxedOnBlack) {
  const Checker c;
  // 1920x1080: the picture is 1440 wide from column 240.
  const std::vector<uint32_t> wide = c.drawn(1920, 1080);
  for (int y : {0, 539, 1079})
    for (int x : {0, 239, 1680, 1919}) EXPECT_EQ(wide[static_cast<size_t>(y * 1920 + x)], 0u) << x;
  EXPECT_EQ(wide[240], c.colour(0, 0));
  EXPECT_EQ(wide[1079 * 1920 + 1679], c.colour(319, 199));
  // 800x1000: the picture is 800x600 from row 200.
  const std::vector<uint32_t> tall = c.drawn(800, 1000);
  for (int y : {0, 199, 800, 999})
    for (int x : {0, 400, 799}) EXPECT_EQ(tall[static_cast<size_t>(y * 800 + x)], 0u) << y;
  EXPECT_EQ(tall[200 * 800], c.colour(0, 0));
  EXPECT_EQ(tall[799 * 800 + 799], c.colour(319, 199));
}

}  // namespace
