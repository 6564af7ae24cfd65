#pragma once
// Where the picture goes in a window: pure arithmetic on sizes, no host calls.

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest 4:3 rectangle that fits a window of `width` x `height` pixels, centred (the
// spare pixels of an odd margin go right and below).
PixelRect letterbox_4_3(int width, int height);
