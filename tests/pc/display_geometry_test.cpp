// Where the picture goes in windows of every shape.
#include "pc/display_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayGeometry, TheLargestCentred4To3RectangleThatFits) {
  const struct {
    int width, height;
    PixelRect picture;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},          // exactly 4:3
      {1200, 720, {120, 0, 960, 720}},       // wider: bars left and right
      {960, 1000, {0, 140, 960, 720}},       // taller: bars above and below
      {1921, 1080, {240, 0, 1440, 1080}},    // an odd margin: the spare pixel right
      {1000, 751, {0, 0, 1000, 750}},        // and below
      {641, 480, {0, 0, 640, 480}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letterbox_4_3(c.width, c.height), c.picture) << c.width << "x" << c.height;
  }
}

}  // namespace
