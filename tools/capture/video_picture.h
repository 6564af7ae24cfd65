#pragma once
// The video's picture: the frame through the DAC, enlarged with the window's sharp scaling
// into the largest 4:3 rectangle of the video's size, black around it. At 1600x1200 every
// screen pixel is an exact 5 x 6 block.
#include <cstdint>

#include "viewer/display_geometry.h"
#include "viewer/picture_scaling.h"

class VideoPicture {
 public:
  VideoPicture(int width, int height);

  // Draws `frame` (320 x 200 colour indices) through `dac` (768 6-bit levels) as width x
  // height 0xRRGGBB pixels, rows `pitch` pixels apart, into `out`.
  void draw(const uint8_t* frame, const uint8_t* dac, uint32_t* out, int pitch);

 private:
  int width_, height_;
  PixelRect rect_;
  SharpScaling sharp_;
};
