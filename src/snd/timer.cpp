#include "snd/timer.h"

void SndTimer::start(SndTickPeriod period, Clock::time_point base, SndTimerCallback first,
                     SndTimerCallback second, SndTimerCallback third) {
  stop();
  stopping_ = false;
  const std::array<SndTimerCallback, 3> callbacks = {first, second, third};
  thread_ = std::thread([this, base, period, callbacks] { run(base, period, callbacks); });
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

void SndTimer::run(Clock::time_point base, SndTickPeriod period,
                   const std::array<SndTimerCallback, 3>& callbacks) {
  std::unique_lock lock(mutex_);
  for (uint64_t tick = 1;; ++tick) {
    if (wake_.wait_until(lock, base + tick_offset(tick, period), [this] { return stopping_; })) {
      return;
    }
    const auto now = Clock::now();
    if (now - (base + tick_offset(tick, period)) > longest_catch_up) {
      tick = ticks_due(now - base, period);
    }
    lock.unlock();
    for (SndTimerCallback callback : callbacks) {
      if (callback) callback();
    }
    lock.lock();
  }
}
