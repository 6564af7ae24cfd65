#include "snd/timer.h"

namespace {

// The time from the start to tick `n` at `rate` milli-Hz, exact to the nanosecond.
std::chrono::nanoseconds tick_offset(uint64_t n, uint32_t rate) {
  const unsigned __int128 picoseconds = static_cast<unsigned __int128>(n) * 1'000'000'000'000u;
  return std::chrono::nanoseconds(static_cast<int64_t>(picoseconds / rate));
}

}  // namespace

void SndTimer::start(uint32_t rate, SndTimerCallback first, SndTimerCallback second,
                     SndTimerCallback third) {
  stop();
  stopping_ = false;
  const std::array<SndTimerCallback, 3> callbacks = {first, second, third};
  const auto start = std::chrono::steady_clock::now();
  thread_ = std::thread([this, start, rate, callbacks] { run(start, rate, callbacks); });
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

void SndTimer::run(std::chrono::steady_clock::time_point start, uint32_t rate,
                   const std::array<SndTimerCallback, 3>& callbacks) {
  std::unique_lock lock(mutex_);
  for (uint64_t tick = 1;; ++tick) {
    if (wake_.wait_until(lock, start + tick_offset(tick, rate), [this] { return stopping_; })) {
      return;
    }
    lock.unlock();
    for (SndTimerCallback callback : callbacks) {
      if (callback) callback();
    }
    lock.lock();
  }
}
