#pragma once
// The picture straight from colour indices to yuv420p where every screen pixel is an exact
// block filling the whole frame (1600x1200: 5 x 6, and its multiples): each block's luma from
// its colour, each 2 x 2 chroma sample from the one or two colours it covers. It gives what
// sharp scaling and an RGB-to-yuv420p conversion give, to within one level, at a fraction of
// their cost. Colours as BT.709 limited-range YUV.
#include <cstdint>

class BlockYuv {
 public:
  // Whether a width x height picture is made of whole blocks that fill it.
  static bool fits(int width, int height);

  BlockYuv(int width, int height);

  // Draws `frame` (320 x 200 colour indices) through `dac` (768 6-bit levels) into the three
  // planes, rows `strides` bytes apart.
  void draw(const uint8_t* frame, const uint8_t* dac, uint8_t* const planes[3],
            const int strides[3]) const;

 private:
  int width_, height_;
  int block_width_, block_height_;
};
