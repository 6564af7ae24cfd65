#pragma once
// An 8-bit picture under construction and its encoding as the demo's kind of BMP file.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
  int width;
  int height;
  std::vector<uint8_t> pixels;  // width x height colour indices, top row first

  Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An uncompressed 8-bit bottom-up BMP with a 40-byte info header and demo_palette as its
// 256-entry colour table, the pixel rows right behind the table. The width must be a multiple
// of 4, so that the rows carry no padding.
std::vector<uint8_t> encode_bmp(const Picture& picture);
