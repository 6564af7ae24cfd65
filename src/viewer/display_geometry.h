#pragma once
// Where the picture goes in a window: pure arithmetic on sizes, no host calls.
#include <span>

#include "viewer/display_options.h"

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The picture's place in a window and how it gets there.
struct PictureLayout {
  PixelRect target;  // the picture; black around it
  // Sharp scaling: the whole factors of the nearest-neighbour enlargement that comes before
  // the bilinear step to `target`, the smallest that reach or pass its size (1 x 1 otherwise).
  int prescale_x = 1;
  int prescale_y = 1;
  bool operator==(const PictureLayout&) const = default;
};

// The largest 4:3 rectangle that fits a window of `width` x `height` pixels, centred: the
// layout's target in `sharp` and `pixel` at 4:3.
PixelRect letterbox_4_3(int width, int height);

// The layout of the 320 x 200 picture in a window (or fullscreen output) of `width` x `height`
// pixels. `sharp` and `pixel` fill the largest rectangle of the aspect's shape that fits,
// centred (an odd spare pixel goes right and below). `integer` takes whole factors of 320 and
// 200, the largest whose shape is nearest the aspect's, centred; where not even 1 x 1 fits it
// falls back to `pixel`.
PictureLayout picture_layout(int width, int height, ScalingMode mode, PixelAspect aspect);

// The window to open on a desktop whose usable area is `width` x `height`: the largest of
// 640 x 480, 960 x 720 and 1280 x 960 that fits in 90% of it, else 640 x 480.
WindowSize default_window_size(int usable_width, int usable_height);

// Whether a window placed at `place` can be seen and reached: its top left corner lies on one
// of `displays` (a place remembered from a monitor that is gone does not).
bool window_place_on_a_display(WindowPlace place, std::span<const PixelRect> displays);
