#pragma once
// The timer: a thread that stands for the timer interrupt. It fires the ticks of a
// SndTickSchedule on the machine's clock: it sleeps until the next tick is due, asks the
// schedule which tick fires then (the next one, or the latest one due after a stall) and calls
// the callbacks in order. It stops at once when asked. A pause holds the schedule for as long
// as it lasts. It sleeps on the host's alarm, set to absolute deadlines by whoever changes what
// it waits for.
//
// A thread that would only sleep until the next tick (the frame waiter) may fire that tick
// itself, as an interrupt runs on the processor that waits for it: the timer's thread then
// sleeps until the tick after, so that one thread wakes for each tick, not two. Where the
// waiting thread is late by a whole period, the timer's thread fires the tick after all.
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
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
  // no thread starts or no alarm can be made for it.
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

  // On a thread that would only sleep until the next tick: sleeps until it is due (or until
  // machine time `until`, where that comes first) and fires it on this thread, unless it was
  // fired meanwhile, or the timer paused or stopped. False at once where the next tick is not
  // this thread's to fire: the timer stopped, paused, or another thread at it.
  bool fire_next_here(int64_t until);

 private:
  void run();
  // Fires the tick due at `now` with `lock` held: the schedule told, then the callbacks, with
  // the lock let go meanwhile and firing_ held, so that two ticks' callbacks never overlap.
  void fire(std::unique_lock<std::mutex>& lock, int64_t now);
  // Sets the alarm for when the thread must look next, after any change (under the lock).
  void arm();

  std::mutex mutex_;
  std::mutex firing_;  // held while callbacks run, taken with mutex_ held
  std::unique_ptr<HostAlarm> alarm_;  // made by the first start
  int64_t alarm_at_ = INT64_MAX;      // what the alarm was set to last
  bool stopping_ = true;              // from stop until the next start, and before the first
  bool paused_ = false;
  std::thread::id lent_to_;  // the thread that fires the next tick (fire_next_here), or none
  int64_t paused_at_ns_ = 0;
  SndTickPeriod period_{1, 1};
  SndTickSchedule schedule_{0, period_};
  std::array<SndTimerCallback, 3> callbacks_{};
  std::atomic<uint64_t> ticks_{0};
  std::thread thread_;
};

// The timer started last and not stopped since, whose ticks the frame waiter may fire; null
// when none ticks.
SndTimer* ticking_timer();
