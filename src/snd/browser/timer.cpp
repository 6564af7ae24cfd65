#include "snd/browser/timer.h"

#include <array>
#include <cmath>

#include "pc/display_core.h"
#include "pc/host.h"
#include "snd/browser/page_audio.h"

namespace {

constexpr double ms_per_second_milli_hz = 1'000'000.0;  // a period in ms is this / rate
constexpr int64_t ns_per_ms = 1'000'000;
constexpr int64_t refresh_ns = 14'268'000;

struct Timer {
  bool running = false;
  double start_ms = 0;
  uint32_t rate = 0;  // milli-Hz
  int64_t ticks_run = 0;
  std::array<SndTimerCallback, 3> callbacks{};
};

Timer timer;

double tick_due_ms(int64_t tick) {
  return timer.start_ms + static_cast<double>(tick) * ms_per_second_milli_hz / timer.rate;
}

int64_t ticks_due(double now_ms) {
  if (now_ms < timer.start_ms) return 0;
  return static_cast<int64_t>(std::floor((now_ms - timer.start_ms) * timer.rate /
                                         ms_per_second_milli_hz));
}

}  // namespace

void timer_start(double start_ms, uint32_t rate, SndTimerCallback first, SndTimerCallback second,
                 SndTimerCallback third) {
  timer = Timer{true, start_ms, rate, 0, {first, second, third}};
}

void timer_stop() { timer.running = false; }

void timer_wait_for_tick() {
  if (!timer.running) {
    display_wait_until(machine_time_ns() + refresh_ns);
    return;
  }
  for (;;) {
    const double now = page_clock_ms();
    const int64_t due = ticks_due(now);
    if (due > timer.ticks_run) {
      for (; timer.ticks_run < due; ++timer.ticks_run) {
        for (SndTimerCallback callback : timer.callbacks) {
          if (callback) callback();
        }
      }
      return;
    }
    const double wait_ms = tick_due_ms(timer.ticks_run + 1) - now;
    display_wait_until(machine_time_ns() + static_cast<int64_t>(std::ceil(wait_ms * ns_per_ms)));
  }
}
