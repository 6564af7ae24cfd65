#pragma once
// The 320x200 picture on a 4:3 screen of any size, as the window's sharp scaling shows it: each
// output pixel is the area-weighted mean of the screen pixels it covers, so at whole-number
// ratios every pixel is an exact block (1600x1200: 5 x 6) and elsewhere only the seams between
// pixels blend. Pictures of another shape are letterboxed on black.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/display_geometry.h"

class SharpScaler {
 public:
  SharpScaler(int width, int height);

  // Writes the frame (64000 colour indices shown through `palette`, 768 8-bit levels) as
  // width x height pixels of 4 bytes blue, green, red, 0, rows `stride` bytes apart.
  void scale(const uint8_t* pixels, const std::array<uint8_t, 768>& palette, uint8_t* out,
             int stride);

 private:
  // The source pixels one output pixel covers: [first, first + count), weights out of 65536.
  struct Taps {
    int first, count;
    std::vector<uint32_t> weights;
  };
  static std::vector<Taps> taps_for(int source, int length);

  int width_, height_;
  PixelRect rect_;
  std::vector<Taps> columns_, rows_;
  std::vector<uint32_t> row_sums_;  // 200 rows x rect width x 3: the rows scaled across
};

