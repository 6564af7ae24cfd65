#pragma once
// The timer: a thread that stands for the timer interrupt. It fires the ticks of a
// SndTickSchedule on the machine's clock: it sleeps until the next tick is due, asks the
// schedule which tick fires then (the next one, or the latest one due after a stall) and calls
// the callbacks in order. It stops at once when asked. A pause holds the schedule for as long
// as it lasts. It sleeps in the host's timed wait, on absolute deadlines; a stop, a pause or a
// resume bumps a word of its own to end the sleep (a seek keeps the next deadline).
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "pc/host.h"
#include "snd/tick_period.h"
#include "snd/tick_schedule.h"

using SndTimerCallback = void (*)();

class SndTimer {
 public:
  SndTimer() = default;
  ~SndTimer() { stop(); }
  SndTimer(const SndTimer&) = delete;
  SndTimer& operator=(const SndTimer&) = delete;

  // Starts ticking every `period`, tick n due at machine time `base_ns` + n periods,
  // replacing any earlier ticking. Null callbacks are skipped. Throws std::system_error when
  // no thread starts.
  void start(SndTickPeriod period, int64_t base_ns, SndTimerCallback first,
             SndTimerCallback second, SndTimerCallback third);
  // Starts ticking `rate` / 1000 times a second from now (rate in milli-Hz, nonzero).
  void start(uint32_t rate, SndTimerCallback first, SndTimerCallback second,
             SndTimerCallback third) {
    start(period_of_rate(rate), machine_time_ns(), first, second, third);
  }
  // Stops ticking; when it returns, no callback runs or will run.
  void stop();
  // Holds ticking where it is (a callback under way finishes) and goes on from there. Each
  // does nothing when already so.
  void pause();
  void resume();
  // The ticks fired since the last start.
  uint64_t ticks() const { return ticks_.load(); }
  // Between start and stop.
  bool running() const { return thread_.joinable(); }
  // Counts `ticks` fired from here on, in the phase the ticks had: the next one comes when the
  // next would have come. False when not running.
  bool seek(uint64_t ticks);
  // The period of the ticking, while it ticks.
  SndTickPeriod period() const { return period_; }

 private:
  void run(const std::array<SndTimerCallback, 3>& callbacks);
  // Ends the thread's sleep, after a change of what it waits for (made under the lock).
  void wake();

  std::mutex mutex_;
  std::atomic<int32_t> changes_{0};
  bool stopping_ = false;
  bool paused_ = false;
  int64_t paused_at_ns_ = 0;
  SndTickPeriod period_{1, 1};
  SndTickSchedule schedule_{0, period_};
  std::atomic<uint64_t> ticks_{0};
  std::thread thread_;
};
