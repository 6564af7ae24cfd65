/*
 * Compares the window's shape with 4:3 by cross-multiplying, so 1920 x 1080 gives 1440 x 1080 at x
 * = 240.
 */
#include "pc/display_geometry.h"

#include <cstdint>

PixelRect letterbox_4_3(int width, int height) {
  const bool wider_than_4_3 = int64_t{width} * 3 > int64_t{height} * 4;
  const int picture_width = wider_than_4_3 ? height * 4 / 3 : width;
  const int picture_height = wider_than_4_3 ? height : width * 3 / 4;
  return {(width - picture_width) / 2, (height - picture_height) / 2, picture_width,
          picture_height};
}
