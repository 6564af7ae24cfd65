#pragma once
// One frame of colour indices as a 320 x 200 indexed PNG file whose pHYs chunk says how it is
// shown (each pixel 5 wide for 6 tall, 4:3), and RGB PNG files of square pixels.
#include <array>
#include <cstdint>
#include <string>

// The demo palette as the display shows it: each 8-bit level goes to the DAC as a 6-bit level,
// which the display shows as an 8-bit level again.
std::array<uint8_t, 768> shown_palette(const std::array<uint8_t, 768>& palette);

// Writes the 64000 colour indices of `frame` with `palette` (256 x red, green, blue) as PLTE.
// Returns an empty string on success, else what went wrong.
std::string write_frame_png(const char* path, const uint8_t* frame,
                            const std::array<uint8_t, 768>& palette);

// Writes `width` x `height` pixels (0xRRGGBB, row-major) as an RGB PNG file. Returns an empty
// string on success, else what went wrong.
std::string write_rgb_png(const char* path, const uint32_t* pixels, int width, int height);
