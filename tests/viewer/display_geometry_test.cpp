// Where the picture goes in windows of every shape, by scaling mode and aspect.
#include "viewer/display_geometry.h"

#include <gtest/gtest.h>

namespace {

constexpr auto sharp = ScalingMode::sharp;
constexpr auto pixel = ScalingMode::pixel;
constexpr auto integer = ScalingMode::integer;
constexpr auto four_by_three = PixelAspect::four_by_three;
constexpr auto square = PixelAspect::square;

TEST(DisplayGeometry, PictureLayouts) {
  const struct {
    int width, height;
    ScalingMode mode;
    PixelAspect aspect;
    PictureLayout layout;
  } cases[] = {
      // sharp: the largest 4:3 rectangle; whole factors that reach it, for the filter to shrink
      {640, 480, sharp, four_by_three, {{0, 0, 640, 480}, 2, 3}},
      {1280, 720, sharp, four_by_three, {{160, 0, 960, 720}, 3, 4}},
      {1920, 1080, sharp, four_by_three, {{240, 0, 1440, 1080}, 5, 6}},
      {3840, 2160, sharp, four_by_three, {{480, 0, 2880, 2160}, 9, 11}},
      {1600, 1200, sharp, four_by_three, {{0, 0, 1600, 1200}, 5, 6}},  // exact: no filtering
      {960, 1000, sharp, four_by_three, {{0, 140, 960, 720}, 3, 4}},   // bars above and below
      {1921, 1080, sharp, four_by_three, {{240, 0, 1440, 1080}, 5, 6}},  // spare pixel right
      {1000, 751, sharp, four_by_three, {{0, 0, 1000, 750}, 4, 4}},     // and below
      {200, 150, sharp, four_by_three, {{0, 0, 200, 150}, 1, 1}},       // smaller than 320 x 200
      {1920, 1080, sharp, square, {{96, 0, 1728, 1080}, 6, 6}},
      // pixel: the same rectangles, nearest neighbour straight to them
      {640, 480, pixel, four_by_three, {{0, 0, 640, 480}, 1, 1}},
      {1200, 720, pixel, four_by_three, {{120, 0, 960, 720}, 1, 1}},
      {640, 480, pixel, square, {{0, 40, 640, 400}, 1, 1}},
      // integer: whole factors nearest the shape, the height's as large as fits
      {640, 480, integer, four_by_three, {{0, 40, 640, 400}, 1, 1}},       // 2 x 2
      {1280, 720, integer, four_by_three, {{160, 60, 960, 600}, 1, 1}},    // 3 x 3
      {1280, 960, integer, four_by_three, {{160, 80, 960, 800}, 1, 1}},    // 3 x 4
      {1920, 1080, integer, four_by_three, {{320, 40, 1280, 1000}, 1, 1}}, // 4 x 5
      {3840, 2160, integer, four_by_three, {{640, 80, 2560, 2000}, 1, 1}}, // 8 x 10
      {1600, 1200, integer, four_by_three, {{0, 0, 1600, 1200}, 1, 1}},    // 5 x 6: exact 4:3
      {640, 1000, integer, four_by_three, {{0, 300, 640, 400}, 1, 1}},     // the width limits
      {1920, 1080, integer, square, {{160, 40, 1600, 1000}, 1, 1}},        // 5 x 5
      {3840, 2160, integer, square, {{320, 80, 3200, 2000}, 1, 1}},        // 10 x 10
      {300, 480, integer, four_by_three, {{0, 127, 300, 225}, 1, 1}},      // not 1 x 1: as pixel
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture_layout(c.width, c.height, c.mode, c.aspect), c.layout)
        << c.width << "x" << c.height << " " << scaling_mode_name(c.mode)
        << (c.aspect == square ? " square" : " 4:3");
  }
}

TEST(DisplayGeometry, DefaultWindowIsTheLargestThatFitsIn90PercentOfTheDesktop) {
  const struct {
    int usable_width, usable_height;
    WindowSize size;
  } cases[] = {
      {1024, 768, {640, 480}},    {1067, 800, {960, 720}},   {1066, 800, {640, 480}},
      {1920, 1050, {960, 720}},   {1920, 1067, {1280, 960}}, {3840, 2100, {1280, 960}},
      {800, 600, {640, 480}},     {600, 400, {640, 480}},  // nothing fits: the smallest
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_window_size(c.usable_width, c.usable_height), c.size)
        << c.usable_width << "x" << c.usable_height;
  }
}

// Two monitors side by side, the second higher and to the left of the first.
TEST(DisplayGeometry, ARememberedPlaceCountsOnlyOnADisplay) {
  const PixelRect displays[] = {{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}};
  const struct {
    WindowPlace place;
    bool on_a_display;
  } cases[] = {
      {{0, 0}, true},        {{1919, 1079}, true}, {{1920, 0}, false},
      {{0, 1080}, false},    {{-1280, -200}, true}, {{-1281, 0}, false},
      {{-100, 823}, true},   {{-100, 824}, false},  {{5000, 5000}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_place_on_a_display(c.place, displays), c.on_a_display)
        << c.place.x << "," << c.place.y;
  }
  EXPECT_FALSE(window_place_on_a_display({0, 0}, {}));
}

}  // namespace
