#include "snd/timer.h"

void SndTimer::start(SndTickPeriod period, Clock::time_point base, SndTimerCallback first,
                     SndTimerCallback second, SndTimerCallback third) {
  stop();
  stopping_ = false;
  paused_ = false;
  held_ = {};
  period_ = period;
  ticks_ = 0;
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

void SndTimer::pause() {
  {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    paused_ = true;
    paused_at_ = Clock::now();
  }
  wake_.notify_all();
}

void SndTimer::resume() {
  {
    std::lock_guard lock(mutex_);
    if (!paused_) return;
    paused_ = false;
    const auto paused_for = Clock::now() - paused_at_;
    uint64_t periods = ticks_due(paused_for, period_);
    if (tick_offset(periods, period_) < paused_for) ++periods;
    held_ += tick_offset(periods, period_);
  }
  wake_.notify_all();
}

void SndTimer::run(Clock::time_point base, SndTickPeriod period,
                   const std::array<SndTimerCallback, 3>& callbacks) {
  std::unique_lock lock(mutex_);
  for (uint64_t tick = 1;; ++tick) {
    // Until the tick's deadline, later by every pause, has passed outside a pause.
    while (wake_.wait_until(lock, base + held_ + tick_offset(tick, period),
                            [this] { return stopping_ || paused_; })) {
      if (stopping_) return;
      wake_.wait(lock, [this] { return stopping_ || !paused_; });
    }
    const auto now = Clock::now();
    if (now - (base + held_ + tick_offset(tick, period)) > longest_catch_up) {
      tick = ticks_due(now - base - held_, period);
    }
    ++ticks_;
    lock.unlock();
    for (SndTimerCallback callback : callbacks) {
      if (callback) callback();
    }
    lock.lock();
  }
}
