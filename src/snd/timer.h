#pragma once
// The timer: a thread that stands for the timer interrupt. Tick n is due at base + n * period,
// an absolute deadline, so lateness never accumulates; at each tick it calls the callbacks in
// order. It sleeps between ticks and stops at once when asked. When it wakes far behind (the
// process was stopped, the host stalled) it drops the ticks it missed and goes on from the
// latest one due, so the clock does not race to catch up; the ticks keep their phase. A pause
// holds the schedule: after it, the next tick comes as long after the resume as it was due
// after the pause, the time held rounded up to whole periods so that the ticks keep their phase.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "snd/tick_period.h"

using SndTimerCallback = void (*)();

class SndTimer {
 public:
  using Clock = std::chrono::steady_clock;

  // How far behind a tick may be and still be fired; beyond it the missed ticks are dropped.
  static constexpr auto longest_catch_up = std::chrono::milliseconds(100);

  SndTimer() = default;
  ~SndTimer() { stop(); }
  SndTimer(const SndTimer&) = delete;
  SndTimer& operator=(const SndTimer&) = delete;

  // Starts ticking every `period`, tick n due at `base` + n periods (`base` not in the
  // future), replacing any earlier ticking. Null callbacks are skipped. Throws
  // std::system_error when no thread starts.
  void start(SndTickPeriod period, Clock::time_point base, SndTimerCallback first,
             SndTimerCallback second, SndTimerCallback third);
  // Starts ticking `rate` / 1000 times a second from now (rate in milli-Hz, nonzero).
  void start(uint32_t rate, SndTimerCallback first, SndTimerCallback second,
             SndTimerCallback third) {
    start(period_of_rate(rate), Clock::now(), first, second, third);
  }
  // Stops ticking; when it returns, no callback runs or will run.
  void stop();
  // Holds ticking where it is (a callback under way finishes) and goes on from there. Each
  // does nothing when already so.
  void pause();
  void resume();
  // The ticks fired since the last start.
  uint64_t ticks() const { return ticks_.load(); }

 private:
  void run(Clock::time_point base, SndTickPeriod period,
           const std::array<SndTimerCallback, 3>& callbacks);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool paused_ = false;
  Clock::time_point paused_at_;
  Clock::duration held_{};  // the time spent paused since the start, in whole periods
  SndTickPeriod period_{1, 1};
  std::atomic<uint64_t> ticks_{0};
  std::thread thread_;
};

