/*
 * Blackens what lies outside the 4:3 rectangle, then has the sharp scaling fill the rectangle,
 * through a colour table built anew for each frame.
 */
#include "video_picture.h"

#include <algorithm>

#include "pc/shown_colours.h"

VideoPicture::VideoPicture(int width, int height)
    : width_(width), height_(height), rect_(letterbox_4_3(width, height)) {}

void VideoPicture::draw(const uint8_t* frame, const uint8_t* dac, uint32_t* out, int pitch) {
  const std::array<uint32_t, 256> colours = shown_colour_table(dac);
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
    if (y < rect_.y || y >= rect_.y + rect_.height) {
      std::fill_n(row, width_, 0u);
      continue;
    }
    std::fill_n(row, rect_.x, 0u);
    std::fill_n(row + rect_.x + rect_.width, width_ - rect_.x - rect_.width, 0u);
  }
  // The pointer starts at the rectangle's top left corner, but the pitch stays that of the whole
  // picture.
  sharp_.scale({frame, &colours}, rect_.width, rect_.height,
               out + static_cast<ptrdiff_t>(rect_.y) * pitch + rect_.x, pitch);
}
