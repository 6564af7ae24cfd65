#include "snd/timer.h"

std::chrono::nanoseconds tick_offset(uint64_t n, SndTickPeriod period) {
  const unsigned __int128 scaled = static_cast<unsigned __int128>(n) * period.numerator;
  return std::chrono::nanoseconds(static_cast<int64_t>(scaled / period.denominator));
}

uint64_t ticks_due(std::chrono::nanoseconds elapsed, SndTickPeriod period) {
  if (elapsed.count() <= 0) return 0;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(elapsed.count()) * period.denominator;
  uint64_t n = static_cast<uint64_t>(scaled / period.numerator);
  while (tick_offset(n + 1, period) <= elapsed) ++n;  // the offsets round down: at most one step
  return n;
}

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
