#pragma once
// Whether an X image holds its pixels as the scalers write them: 32-bit words of 0xRRGGBB in
// this processor's byte order. Plain numbers, as Xlib's XImage reports them, so that the
// decision needs no X server.
#include <cstdint>

struct XImageFormat {
  int depth;
  int bits_per_pixel;
  bool least_significant_byte_first;  // the image's byte order (LSBFirst)
  uint64_t red_mask;
  uint64_t green_mask;
  uint64_t blue_mask;
};

bool holds_scaled_pixels(const XImageFormat& format);
