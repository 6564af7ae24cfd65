/*
 * Paints an indexed 320 x 200 frame into three YUV planes without building an RGB picture. draw
 * converts the 256 palette entries once, then fills luma and chroma by lookup, making the first
 * output row of each block row and copying it down. The loops rely on a size that fits accepts;
 * the constructor itself does not check.
 */
#include "block_yuv.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "pc/frame_size.h"
#include "pc/shown_colours.h"

namespace {

struct Yuv {
  double y, u, v;
};

// BT.709 limited range from 8-bit red, green, blue.
Yuv yuv_of(const uint8_t* rgb) {
  const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  // 1.8556 and 1.5748 are twice 1 - 0.0722 and 1 - 0.2126, which bring each colour difference to
  // +-0.5; white gives 235, 128, 128.
  return {16 + 219 * (0.2126 * r + 0.7152 * g + 0.0722 * b),
          128 + 224 * (-0.2126 / 1.8556 * r - 0.7152 / 1.8556 * g + 0.5 * b),
          128 + 224 * (0.5 * r - 0.7152 / 1.5748 * g - 0.0722 / 1.5748 * b)};
}

uint8_t level(double value) { return static_cast<uint8_t>(std::lround(value)); }

}  // namespace

bool BlockYuv::fits(int width, int height) {
  // A 5:6 block makes 320 x 200 a 4:3 picture: 1600 x 1200 gives 5 * 6 == 6 * 5.
  return width % frame_width == 0 && height % frame_height == 0 &&
         width / frame_width * 6 == height / frame_height * 5 && (height / frame_height) % 2 == 0;
}

BlockYuv::BlockYuv(int width, int height)
    : width_(width),
      height_(height),
      block_width_(width / frame_width),
      block_height_(height / frame_height) {}

void BlockYuv::draw(const uint8_t* frame, const uint8_t* dac, uint8_t* const planes[3],
                    const int strides[3]) const {
  const std::array<uint8_t, 768> shown = shown_dac(dac);
  std::array<Yuv, 256> colours;
  std::array<uint8_t, 256> luma;
  for (size_t i = 0; i < 256; ++i) {
    colours[i] = yuv_of(&shown[3 * i]);
    luma[i] = level(colours[i].y);
  }
  // Luma: one row per screen row, repeated down the block.
  for (int sy = 0; sy < frame_height; ++sy) {
    const uint8_t* source = frame + sy * frame_width;
    uint8_t* first = planes[0] + static_cast<ptrdiff_t>(sy * block_height_) * strides[0];
    uint8_t* pixel = first;
    for (int sx = 0; sx < frame_width; ++sx, pixel += block_width_)
      std::memset(pixel, luma[source[sx]], static_cast<size_t>(block_width_));
    // Copies width_ bytes only, leaving any stride padding as it was.
    for (int repeat = 1; repeat < block_height_; ++repeat)
      std::memcpy(first + static_cast<ptrdiff_t>(repeat) * strides[0], first, static_cast<size_t>(width_));
  }
  // Chroma: a sample covers output columns 2c and 2c + 1, of one screen column or two; its two
  // rows always lie in one screen row, as blocks are an even number of rows tall.
  const int chroma_width = width_ / 2, chroma_rows_per_block = block_height_ / 2;
  for (int sy = 0; sy < frame_height; ++sy) {
    const uint8_t* source = frame + sy * frame_width;
    const int first_row = sy * chroma_rows_per_block;
    uint8_t* u_row = planes[1] + static_cast<ptrdiff_t>(first_row) * strides[1];
    uint8_t* v_row = planes[2] + static_cast<ptrdiff_t>(first_row) * strides[2];
    for (int c = 0; c < chroma_width; ++c) {
      // With blocks 5 wide, c = 1 covers output columns 2 and 3, both of screen column 0, while c
      // = 2 covers 4 and 5, of screen columns 0 and 1, and gets their average.
      const Yuv& left = colours[source[2 * c / block_width_]];
      const Yuv& right = colours[source[(2 * c + 1) / block_width_]];
      u_row[c] = level((left.u + right.u) / 2);
      v_row[c] = level((left.v + right.v) / 2);
    }
    for (int repeat = 1; repeat < chroma_rows_per_block; ++repeat) {
      std::memcpy(u_row + static_cast<ptrdiff_t>(repeat) * strides[1], u_row, static_cast<size_t>(chroma_width));
      std::memcpy(v_row + static_cast<ptrdiff_t>(repeat) * strides[2], v_row, static_cast<size_t>(chroma_width));
    }
  }
}
