#pragma once
// One loaded picture.
#include <cstdint>

struct Image {
  int32_t width;
  int32_t height;
  uint8_t palette[768];  // 256 x (red, green, blue), 6-bit levels
  uint8_t* pixels;       // width x height colour indices, top row first
};
