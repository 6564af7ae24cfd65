#include "viewer/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pc/frame_size.h"

namespace {

// The picture's shape, width : height.
struct Shape {
  int width;
  int height;
};

Shape shape_of(PixelAspect aspect) {
  return aspect == PixelAspect::square ? Shape{frame_width, frame_height} : Shape{4, 3};
}

PixelRect centred(int width, int height, int picture_width, int picture_height) {
  return {(width - picture_width) / 2, (height - picture_height) / 2, picture_width,
          picture_height};
}

PixelRect fitted(int width, int height, Shape shape) {
  const bool wider = int64_t{width} * shape.height > int64_t{height} * shape.width;
  const int picture_width =
      wider ? static_cast<int>(int64_t{height} * shape.width / shape.height) : width;
  const int picture_height =
      wider ? height : static_cast<int>(int64_t{width} * shape.height / shape.width);
  return centred(width, height, picture_width, picture_height);
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

// The whole factors (x, y) with 320x <= width and 200y <= height whose shape is nearest the
// aspect's, y as large as it can be: y the largest that fits, x the nearest to the aspect for
// it; where x must then be smaller than that, y the nearest for the x that fits.
PixelRect whole_factors(int width, int height, PixelAspect aspect) {
  const Shape shape = shape_of(aspect);
  // A screen pixel's height over its width: 1.2 at 4:3, 1 for square pixels.
  const double pixel_ratio = double{frame_width} * shape.height / (frame_height * shape.width);
  const int most_x = width / frame_width;
  const int most_y = height / frame_height;
  int y = most_y;
  int x = std::max(1, static_cast<int>(std::lround(y / pixel_ratio)));
  if (x > most_x) {
    x = most_x;
    y = std::clamp(static_cast<int>(std::lround(x * pixel_ratio)), 1, most_y);
  }
  return centred(width, height, x * frame_width, y * frame_height);
}

}  // namespace

PixelRect letterbox_4_3(int width, int height) {
  return fitted(width, height, shape_of(PixelAspect::four_by_three));
}

PictureLayout picture_layout(int width, int height, ScalingMode mode, PixelAspect aspect) {
  PictureLayout layout;
  if (mode == ScalingMode::integer && width >= frame_width && height >= frame_height) {
    layout.target = whole_factors(width, height, aspect);
    return layout;
  }
  layout.target = fitted(width, height, shape_of(aspect));
  if (mode == ScalingMode::sharp) {
    layout.prescale_x = std::max(1, ceil_div(layout.target.width, frame_width));
    layout.prescale_y = std::max(1, ceil_div(layout.target.height, frame_height));
  }
  return layout;
}

WindowSize default_window_size(int usable_width, int usable_height) {
  constexpr WindowSize sizes[] = {{1280, 960}, {960, 720}, {640, 480}};
  for (const WindowSize& size : sizes) {
    if (int64_t{size.width} * 10 <= int64_t{usable_width} * 9 &&
        int64_t{size.height} * 10 <= int64_t{usable_height} * 9)
      return size;
  }
  return sizes[2];
}

bool window_place_on_a_display(WindowPlace place, std::span<const PixelRect> displays) {
  for (const PixelRect& display : displays) {
    if (place.x >= display.x && place.x < display.x + display.width && place.y >= display.y &&
        place.y < display.y + display.height)
      return true;
  }
  return false;
}
