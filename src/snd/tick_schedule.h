#pragma once
// When the timer's ticks fall due, on explicit times in nanoseconds of one clock: tick n is due
// at base + (n + h) periods, where h is the whole periods held by pauses so far. Absolute
// deadlines, so lateness never accumulates. A tick found more than longest_catch_up late
// (the process was stopped, the host stalled) is not fired one by one with those after it:
// the ticks missed are dropped and the latest one due fires, so the ticks keep their phase.
// A pause of any length holds the schedule by that time rounded up to whole periods, so that
// the next tick comes as long after the resume as it was due after the pause, in phase.
#include <chrono>
#include <cstdint>

#include "snd/tick_period.h"

class SndTickSchedule {
 public:
  static constexpr int64_t longest_catch_up_ns = 100'000'000;

  // Ticks every `period` from `base` (which may lie ahead): tick 1 is due one period after it.
  constexpr SndTickSchedule(int64_t base_ns, SndTickPeriod period)
      : base_ns_(base_ns), period_(period) {}

  // The tick fired last (0 before the first), and when the one after it is due.
  constexpr uint64_t last_fired() const { return last_fired_; }
  constexpr int64_t next_due() const { return due(last_fired_ + 1); }
  // When the tick after that one is due.
  constexpr int64_t next_but_one_due() const { return due(last_fired_ + 2); }

  // The latest tick due at `now` (0 before the first).
  constexpr uint64_t latest_due(int64_t now_ns) const {
    const uint64_t slots = ticks_due(std::chrono::nanoseconds(now_ns - base_ns_), period_);
    return slots > held_periods_ ? slots - held_periods_ : 0;
  }

  // The tick to fire on waking at `now`, at or after next_due(): the next one, or the latest
  // one due when the next is more than longest_catch_up late.
  constexpr uint64_t firing_at(int64_t now_ns) const {
    return now_ns - next_due() > longest_catch_up_ns ? latest_due(now_ns) : last_fired_ + 1;
  }
  constexpr void fired(uint64_t n) { last_fired_ = n; }

  // Holds the schedule by a pause of `paused_ns`, rounded up to whole periods.
  constexpr void hold(int64_t paused_ns) {
    const std::chrono::nanoseconds paused(paused_ns);
    uint64_t periods = ticks_due(paused, period_);
    if (tick_offset(periods, period_) < paused) ++periods;
    held_periods_ += periods;
  }

 private:
  constexpr int64_t due(uint64_t tick) const {
    return base_ns_ + tick_offset(tick + held_periods_, period_).count();
  }

  int64_t base_ns_;
  SndTickPeriod period_;
  uint64_t last_fired_ = 0;
  uint64_t held_periods_ = 0;
};
