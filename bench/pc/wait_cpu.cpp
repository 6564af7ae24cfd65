// Wall time and process CPU time over the waits of the palette routines and over a show at the
// refresh rate, in text mode and with the window open (SDL's dummy video driver unless
// SDL_VIDEODRIVER says otherwise). Run: build/pc-wait-cpu
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "gfx/video.h"
#include "pc/console.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/raster.h"
#include "pc/screen.h"

namespace {

double seconds(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void measure(const char* what, const std::function<void()>& wait) {
  const int64_t first_frame = vga_raster_at(machine_time_ns()).frame;
  const double wall = seconds(CLOCK_MONOTONIC);
  const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
  wait();
  const double cpu_used = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  const double wall_used = seconds(CLOCK_MONOTONIC) - wall;
  const int64_t frames = vga_raster_at(machine_time_ns()).frame - first_frame;
  std::printf("%-34s %7.3f s %5lld refreshes %8.2f ms CPU %6.2f %% of a core\n", what, wall_used,
              static_cast<long long>(frames), cpu_used * 1e3, 100 * cpu_used / wall_used);
}

uint8_t palette[768];

void run_waits() {
  measure("wait_retrace x 140", [] {
    for (int i = 0; i < 140; ++i) wait_retrace();
  });
  measure("wait_ticks(36)", [] { wait_ticks(36); });
  measure("fade_out (256 refreshes = 3.653 s)", [] { fade_out(palette); });
}

// The frame loop's part of the show: a new picture in `screen` each 1/70 s and a key test.
void show(double duration) {
  const int64_t period = 1'000'000'000 / 70;
  const int64_t start = machine_time_ns();
  for (int64_t frame = 1; static_cast<double>(frame * period) < duration * 1e9; ++frame) {
    machine_sleep_until(start + frame * period);
    std::memset(screen, static_cast<int>(frame), sizeof screen);
    console_key_waiting();
  }
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(255 - i / 3);
  std::printf("text mode, no window:\n");
  run_waits();
  set_video_mode(graphics_mode);
  set_palette(palette);
  std::printf("mode 13h, window open (%s):\n", std::getenv("SDL_VIDEODRIVER"));
  run_waits();
  measure("show: a picture a tick, 5 s", [] { show(5); });
  set_video_mode(text_mode);
  return 0;
}
