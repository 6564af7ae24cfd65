#include "pc/shown_colours.h"

#include <cstddef>

#include "pc/frame_size.h"

std::array<uint8_t, palette_bytes> shown_dac(const uint8_t* dac) {
  std::array<uint8_t, palette_bytes> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shown_level(dac[i]);
  return shown;
}

void shown_pixels(const uint8_t* frame, const uint8_t* dac, uint32_t* out) {
  const std::array<uint8_t, palette_bytes> rgb = shown_dac(dac);
  uint32_t colours[dac_entries];
  for (int i = 0; i < dac_entries; ++i) {
    colours[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  }
  for (int i = 0; i < frame_size; ++i) out[i] = colours[frame[i]];
}
