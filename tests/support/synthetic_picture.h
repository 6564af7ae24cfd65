#pragma once
// Small synthetic pictures for the effect and scene tests: each pixel from a function of its
// column and row.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "gfx/image.h"

struct Picture {
  std::vector<uint8_t> pixels;
  Image image{};

  Picture(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& pixel)
      : pixels(static_cast<size_t>(width) * height) {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    image.width = width;
    image.height = height;
    image.pixels = pixels.data();
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
};
