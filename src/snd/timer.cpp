#include "snd/timer.h"

#include <chrono>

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
  wake_.notify_all();
  thread_.join();
}

void SndTimer::pause() {
  {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    paused_ = true;
    paused_at_ns_ = machine_time_ns();
  }
  wake_.notify_all();
}

void SndTimer::resume() {
  {
    std::lock_guard lock(mutex_);
    if (!paused_) return;
    paused_ = false;
    schedule_.hold(machine_time_ns() - paused_at_ns_);
  }
  wake_.notify_all();
}

bool SndTimer::seek(uint64_t ticks) {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable() || stopping_) return false;
  // The same deadlines from the next one on, numbered afresh: tick 1 of the new schedule is
  // due when the next tick of the old one was, pauses held so far included.
  schedule_ = SndTickSchedule(schedule_.next_due() - tick_offset(1, period_).count(), period_);
  ticks_ = ticks;
  return true;
}

void SndTimer::run(const std::array<SndTimerCallback, 3>& callbacks) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Until the next tick's deadline, later by every pause, has passed outside a pause. Each
    // wait is for the time left on the machine's clock, taken as it begins.
    for (;;) {
      if (stopping_) return;
      if (paused_) {
        wake_.wait(lock, [this] { return stopping_ || !paused_; });
        continue;
      }
      const int64_t left_ns = schedule_.next_due() - machine_time_ns();
      if (left_ns <= 0) break;
      wake_.wait_for(lock, std::chrono::nanoseconds(left_ns));
    }
    schedule_.fired(schedule_.firing_at(machine_time_ns()));
    ++ticks_;
    lock.unlock();
    for (SndTimerCallback callback : callbacks) {
      if (callback) callback();
    }
    lock.lock();
  }
}
