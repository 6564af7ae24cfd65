#pragma once
// The one conversion from the VGA's picture to the colours a viewer sees: each 6-bit DAC level
// shown as round(v * 255 / 63). It serves the window, screenshots and captured frames.
#include <array>
#include <cstdint>

constexpr uint8_t shown_level(uint8_t level) {
  return static_cast<uint8_t>((level * 259 + 33) >> 6);
}

// The 256 DAC entries (768 6-bit levels) as 8-bit red, green, blue.
std::array<uint8_t, 768> shown_dac(const uint8_t* dac);

// `frame` (320 x 200 colour indices) through `dac` as 0xRRGGBB pixels, row-major, into `out`.
void shown_pixels(const uint8_t* frame, const uint8_t* dac, uint32_t* out);
