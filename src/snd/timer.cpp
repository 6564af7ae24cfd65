#include "snd/timer.h"

#include <chrono>
#include <cstdint>

void SndTimer::start(SndTickPeriod period, int64_t base_ns, SndTimerCallback first,
                     SndTimerCallback second, SndTimerCallback third) {
  stop();
  stopping_ = false;
  paused_ = false;
  period_ = period;
  schedule_ = SndTickSchedule(base_ns, period);
  ticks_ = 0;
  const std::array<SndTimerCallback, 3> callbacks = {first, second, third};
  thread_ = std::thread([this, callbacks] { run(callbacks); });
}

void SndTimer::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
}

void SndTimer::pause() {
  {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    paused_ = true;
    paused_at_ns_ = machine_time_ns();
  }
  wake();
}

void SndTimer::resume() {
  {
    std::lock_guard lock(mutex_);
    if (!paused_) return;
    paused_ = false;
    schedule_.hold(machine_time_ns() - paused_at_ns_);
  }
  wake();
}

bool SndTimer::seek(uint64_t ticks) {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable() || stopping_) return false;
  // The same deadlines from the next one on, numbered afresh: tick 1 of the new schedule is
  // due when the next tick of the old one was, pauses held so far included. The thread's
  // sleep ends at that deadline still.
  schedule_ = SndTickSchedule(schedule_.next_due() - tick_offset(1, period_).count(), period_);
  ticks_ = ticks;
  return true;
}

void SndTimer::wake() {
  changes_.fetch_add(1);
  host_notify_change(changes_);
}

void SndTimer::run(const std::array<SndTimerCallback, 3>& callbacks) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    // Read under the lock: a change made after it changes the word, and the sleep ends at once.
    const int32_t seen = changes_.load();
    if (!paused_) {
      // The next tick's deadline, later by every pause, has passed: it fires.
      const int64_t now = machine_time_ns();
      if (now >= schedule_.next_due()) {
        schedule_.fired(schedule_.firing_at(now));
        ++ticks_;
        lock.unlock();
        for (SndTimerCallback callback : callbacks) {
          if (callback) callback();
        }
        lock.lock();
        continue;
      }
    }
    const int64_t until = paused_ ? INT64_MAX : schedule_.next_due();
    lock.unlock();
    host_wait_until(changes_, seen, until);
    lock.lock();
  }
}
