/*
 * Runs up to three callbacks a tick, on the thread that waits for the tick. Starting and seeking
 * each build a new schedule from a start time and a period. Waiting asks that schedule what is due
 * on the show's clock, and sleeps on the machine clock for the time left.
 */
#include "snd/browser/timer.h"

#include <array>
#include <cmath>

#include "pc/display_core.h"
#include "pc/host.h"
#include "snd/browser/page_audio.h"
#include "snd/tick_period.h"
#include "snd/tick_schedule.h"

namespace {

constexpr double ns_per_ms = 1'000'000.0;
constexpr int64_t refresh_ns = 14'268'000;

struct Timer {
  bool running = false;
  uint32_t rate = 0;
  SndTickSchedule schedule{0, {1, 1}};
  std::array<SndTimerCallback, 3> callbacks{};
};

Timer timer;

int64_t ns_of_ms(double ms) { return std::llround(ms * ns_per_ms); }

}  // namespace

void timer_start(double start_ms, uint32_t rate, SndTimerCallback first, SndTimerCallback second,
                 SndTimerCallback third) {
  timer = Timer{true, rate, SndTickSchedule(ns_of_ms(start_ms), period_of_rate(rate)),
                {first, second, third}};
}

void timer_stop() { timer.running = false; }

uint32_t timer_rate() { return timer.running ? timer.rate : 0; }

bool timer_seek(uint64_t ticks, double at_ms) {
  if (!timer.running) return false;
  const SndTickPeriod period = period_of_rate(timer.rate);
  // Puts the start back by the time the ticks take: at 100 Hz, seeking to tick 50 at 2000 ms
  // starts the schedule at 1500 ms, so tick 51 falls at 2010 ms.
  timer.schedule = SndTickSchedule(ns_of_ms(at_ms) - tick_offset(ticks, period).count(), period);
  timer.schedule.fired(ticks);
  return true;
}

// Runs every tick due, however late: here no tick is dropped.
void timer_wait_for_tick() {
  if (!timer.running) {
    display_wait_until(machine_time_ns() + refresh_ns);
    return;
  }
  for (;;) {
    const int64_t now = ns_of_ms(page_clock_ms());
    const uint64_t due = timer.schedule.latest_due(now);
    if (due > timer.schedule.last_fired()) {
      for (uint64_t tick = timer.schedule.last_fired() + 1; tick <= due; ++tick) {
        for (SndTimerCallback callback : timer.callbacks) {
          if (callback) callback();
        }
        timer.schedule.fired(tick);
      }
      return;
    }
    // Only the difference crosses between the two clocks; the loop then reads the show's clock
    // again, as it may not have reached the tick.
    display_wait_until(machine_time_ns() + (timer.schedule.next_due() - now));
  }
}
