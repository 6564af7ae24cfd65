/*
 * Turns VGA colour indices into packed colours by way of a 256-entry table, so the level
 * conversion runs once for each DAC byte and not for each pixel.
 */
#include "pc/shown_colours.h"

#include <cstddef>

#include "pc/frame_size.h"

std::array<uint8_t, palette_bytes> shown_dac(const uint8_t* dac) {
  std::array<uint8_t, palette_bytes> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shown_level(dac[i]);
  return shown;
}

std::array<uint32_t, dac_entries> shown_colour_table(const uint8_t* dac) {
  const std::array<uint8_t, palette_bytes> rgb = shown_dac(dac);
  std::array<uint32_t, dac_entries> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Entry 2 takes bytes 6, 7 and 8 as red, green and blue; the top byte stays zero.
    colours[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  }
  return colours;
}

void shown_pixels(const uint8_t* frame, const uint8_t* dac, uint32_t* out) {
  shown_pixels(frame, shown_colour_table(dac), out);
}

void shown_pixels(const uint8_t* frame, const std::array<uint32_t, dac_entries>& colours,
                  uint32_t* out) {
  for (int i = 0; i < frame_size; ++i) out[i] = colours[frame[i]];
}
