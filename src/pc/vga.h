#pragma once
// The VGA model: the mode 13h frame buffer and the DAC as the display reads them.
#include <cstdint>

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int screen_size = screen_width * screen_height;

// The frame buffer at 0xA0000: 320 x 200 colour indices, row-major.
extern uint8_t screen[screen_size];

// The 256 DAC entries, red, green, blue, 6-bit levels (0..63).
const uint8_t* vga_dac();

// The mode 13h refresh rate in Hz: 25.175 MHz / (800 x 449).
constexpr double vga_refresh_hz = 25175000.0 / (800.0 * 449.0);
