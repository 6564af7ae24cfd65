// The texts of the display's settings.
#include "viewer/display_options.h"

#include <gtest/gtest.h>

namespace {

// Checks the parsers of the display settings, which give std::nullopt for text they do not accept
// instead of falling back to a default. Each test runs a list or table of texts through one parser
// and streams the text into the failure message, so a failing case names itself. The tests share
// no state.
TEST(DisplayOptions, ScalingModesByName) {
  for (ScalingMode mode : {ScalingMode::sharp, ScalingMode::pixel, ScalingMode::integer}) {
    EXPECT_EQ(parse_scaling_mode(scaling_mode_name(mode)), mode);
  }
  EXPECT_STREQ(scaling_mode_name(ScalingMode::sharp), "sharp");
  EXPECT_EQ(next_scaling_mode(ScalingMode::sharp), ScalingMode::pixel);
  EXPECT_EQ(next_scaling_mode(ScalingMode::pixel), ScalingMode::integer);
  EXPECT_EQ(next_scaling_mode(ScalingMode::integer), ScalingMode::sharp);
  // Names match whole and by exact case: a trailing space or the shortened "int" is refused.
  for (const char* wrong : {"", "Sharp", "sharp ", "int", "nearest"}) {
    EXPECT_EQ(parse_scaling_mode(wrong), std::nullopt) << wrong;
  }
}

TEST(DisplayOptions, PixelAspects) {
  EXPECT_EQ(parse_pixel_aspect("4:3"), PixelAspect::four_by_three);
  EXPECT_EQ(parse_pixel_aspect("square"), PixelAspect::square);
  for (const char* wrong : {"", "4/3", "16:10", "1:1", "Square"}) {
    EXPECT_EQ(parse_pixel_aspect(wrong), std::nullopt) << wrong;
  }
}

// A width of 64 and a height of 16384 pass, 63 and 16385 do not. Leading zeros stay decimal, so
// "0640" is 640, but signs are refused.
TEST(DisplayOptions, WindowSizes) {
  const struct {
    const char* text;
    std::optional<WindowSize> size;
  } cases[] = {
      {"640x480", WindowSize{640, 480}},
      {"64x16384", WindowSize{64, 16384}},  // the limits
      {"0640x0480", WindowSize{640, 480}},
      {"63x480", std::nullopt},
      {"640x16385", std::nullopt},
      {"640X480", std::nullopt},
      {"640x", std::nullopt},
      {"x480", std::nullopt},
      {"640", std::nullopt},
      {"-640x480", std::nullopt},
      {"+640x480", std::nullopt},
      {"640x480x2", std::nullopt},
      {"640 x480", std::nullopt},
      {"99999999999x480", std::nullopt},  // beyond int
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_window_size(c.text), c.size) << c.text;
}

// Unlike sizes, places may be negative. Both ends of the signed 16-bit range pass, and one step
// beyond either is refused.
TEST(DisplayOptions, WindowPlaces) {
  const struct {
    const char* text;
    std::optional<WindowPlace> place;
  } cases[] = {
      {"0,0", WindowPlace{0, 0}},
      {"-1280,40", WindowPlace{-1280, 40}},  // a monitor left of the first
      {"-32768,32767", WindowPlace{-32768, 32767}},
      {"-32769,0", std::nullopt},
      {"0,32768", std::nullopt},
      {"+5,5", std::nullopt},
      {"5, 5", std::nullopt},
      {"5,", std::nullopt},
      {"5x5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_window_place(c.text), c.place) << c.text;
}

}  // namespace
