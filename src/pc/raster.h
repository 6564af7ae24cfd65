#pragma once
// The raster clock of mode 13h (mode 03h has the same vertical timing), and input status
// register 1 (0x3DA) as a function of it: a 25.175 MHz dot clock, 800 dots a line, 449 lines
// a frame, frame 0 starting when the machine starts. Times are machine time in nanoseconds
// (pc/host.h).
#include <cstdint>

// The mode 13h refresh rate in Hz: 25.175 MHz / (800 x 449).
constexpr double vga_refresh_hz = 25175000.0 / (800.0 * 449.0);

constexpr int vga_dots_per_line = 800;
constexpr int vga_lines_per_frame = 449;
constexpr int vga_displayed_lines = 400;
constexpr int vga_retrace_first_line = 412;
constexpr int vga_retrace_lines = 2;

struct RasterPosition {
  int64_t frame;  // frames since the machine started
  int line;       // 0..448, line 0 the first displayed line
};

RasterPosition vga_raster_at(int64_t t);
int64_t vga_frame_start(int64_t frame);

// What 0x3DA reads at time t, and the first time after t at which that changes.
uint8_t vga_status_at(int64_t t);
int64_t vga_next_status_change(int64_t t);
