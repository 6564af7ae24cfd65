#include "pc/shown_colours.h"

#include <cstddef>

#include "pc/vga.h"

std::array<uint8_t, 768> shown_dac(const uint8_t* dac) {
  std::array<uint8_t, 768> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shown_level(dac[i]);
  return shown;
}

void shown_pixels(const uint8_t* frame, const uint8_t* dac, uint32_t* out) {
  const std::array<uint8_t, 768> rgb = shown_dac(dac);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  }
  for (int i = 0; i < screen_size; ++i) out[i] = colours[frame[i]];
}
