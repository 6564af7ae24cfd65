#pragma once
// The one conversion from the VGA's picture to the colours a viewer sees: each 6-bit DAC level
// as shown_level gives it. It serves the window, screenshots and captured frames.
#include <array>
#include <cstdint>

#include "pc/hardware.h"

// The 256 DAC entries (768 6-bit levels) as 8-bit red, green, blue.
std::array<uint8_t, palette_bytes> shown_dac(const uint8_t* dac);

// The 256 DAC entries as 0xRRGGBB colours.
std::array<uint32_t, dac_entries> shown_colour_table(const uint8_t* dac);

// `frame` (320 x 200 colour indices) through `dac`, or in `colours`, as 0xRRGGBB pixels,
// row-major, into `out`.
void shown_pixels(const uint8_t* frame, const uint8_t* dac, uint32_t* out);
void shown_pixels(const uint8_t* frame, const std::array<uint32_t, dac_entries>& colours,
                  uint32_t* out);
