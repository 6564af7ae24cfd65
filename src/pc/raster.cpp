// The raster clock, in integer arithmetic: dot d starts at d * 40000 / 1007 ns (25.175 MHz).
#include "pc/raster.h"

#include "pc/hardware.h"

namespace {

using Wide = __int128;

constexpr int64_t dot_ns_numerator = 40'000;  // 1e9 / 25'175'000 = 40000 / 1007
constexpr int64_t dot_ns_denominator = 1'007;
constexpr int64_t dots_per_frame = int64_t{vga_dots_per_line} * vga_lines_per_frame;

int64_t dots_at(int64_t t) {
  return static_cast<int64_t>(Wide{t} * dot_ns_denominator / dot_ns_numerator);
}

// The first nanosecond at which dot `dot` has begun.
int64_t dot_start(int64_t dot) {
  return static_cast<int64_t>((Wide{dot} * dot_ns_numerator + dot_ns_denominator - 1) /
                              dot_ns_denominator);
}

int64_t line_start(int64_t line) { return dot_start(line * vga_dots_per_line); }

// The lines within a frame at which the status bits change; the last change of a frame is
// the next frame's line 0.
constexpr int status_change_lines[] = {vga_displayed_lines, vga_retrace_first_line,
                                       vga_retrace_first_line + vga_retrace_lines};

}  // namespace

RasterPosition vga_raster_at(int64_t t) {
  const int64_t line = dots_at(t) / vga_dots_per_line;
  return {line / vga_lines_per_frame, static_cast<int>(line % vga_lines_per_frame)};
}

int64_t vga_frame_start(int64_t frame) { return dot_start(frame * dots_per_frame); }

// Bit 3 is set during the two retrace lines, bit 0 on every line from 400 on. The real
// display-disabled bit also pulses in each line's horizontal blanking, every 31.8 us; that
// pulse is left out, so that a loop polling the register has four changes a frame to wait
// for instead of nine hundred, and can sleep between them.
uint8_t vga_status_at(int64_t t) {
  const int line = vga_raster_at(t).line;
  uint8_t status = 0;
  if (line >= vga_displayed_lines) status |= status_display_disabled;
  if (line >= vga_retrace_first_line && line < vga_retrace_first_line + vga_retrace_lines) {
    status |= status_vertical_retrace;
  }
  return status;
}

int64_t vga_next_status_change(int64_t t) {
  const RasterPosition now = vga_raster_at(t);
  const int64_t frame_first_line = now.frame * vga_lines_per_frame;
  int next = vga_lines_per_frame;
  for (int line : status_change_lines) {
    if (line > now.line) {
      next = line;
      break;
    }
  }
  return line_start(frame_first_line + next);
}
