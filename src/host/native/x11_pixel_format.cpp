#include "host/native/x11_pixel_format.h"

#include <bit>

bool holds_scaled_pixels(const XImageFormat& format) {
  // Depth 32 would read the top byte as alpha; 24 leaves it unused.
  return format.depth == 24 && format.bits_per_pixel == 32 &&
         format.least_significant_byte_first == (std::endian::native == std::endian::little) &&
         format.red_mask == 0xFF0000 && format.green_mask == 0x00FF00 &&
         format.blue_mask == 0x0000FF;
}
