#pragma once
// PNG files of a frame, as bytes to write: its colour indices as a 320 x 200 indexed picture
// whose pHYs chunk says how it is shown (each pixel 5 wide for 6 tall, 4:3), and RGB pictures of
// square pixels.
#include <array>
#include <cstdint>
#include <string>

// The demo palette as the display shows it: each 8-bit level goes to the DAC as a 6-bit level,
// which the display shows as an 8-bit level again.
std::array<uint8_t, 768> shown_palette(const std::array<uint8_t, 768>& palette);

// The PNG file of the 64000 colour indices of `frame` with `palette` (256 x red, green, blue) as
// PLTE; empty with `error` set when it cannot be encoded.
std::string frame_png(const uint8_t* frame, const std::array<uint8_t, 768>& palette,
                      std::string* error);

// The PNG file of `width` x `height` pixels (0xRRGGBB, row-major) in RGB; empty with `error`
// set when it cannot be encoded.
std::string rgb_png(const uint32_t* pixels, int width, int height, std::string* error);
