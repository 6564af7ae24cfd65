#include "snd/timer.h"

#include <algorithm>
#include <cstdint>

namespace {

std::atomic<SndTimer*> ticking{nullptr};

}  // namespace

SndTimer* ticking_timer() { return ticking.load(); }

void SndTimer::start(SndTickPeriod period, int64_t base_ns, SndTimerCallback first,
                     SndTimerCallback second, SndTimerCallback third) {
  stop();
  if (!alarm_) alarm_ = std::make_unique<HostAlarm>();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    paused_ = false;
    lent_to_ = {};
    period_ = period;
    schedule_ = SndTickSchedule(base_ns, period);
    ticks_ = 0;
    callbacks_ = {first, second, third};
    arm();
  }
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    throw;
  }
  ticking.store(this);
}

void SndTimer::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    arm();
  }
  thread_.join();
  std::lock_guard firing(firing_);  // a tick that a waiting thread fired has run its callbacks
  SndTimer* self = this;
  ticking.compare_exchange_strong(self, nullptr);
}

void SndTimer::pause() {
  std::lock_guard lock(mutex_);
  if (paused_) return;
  paused_ = true;
  paused_at_ns_ = machine_time_ns();
  arm();
}

void SndTimer::resume() {
  std::lock_guard lock(mutex_);
  if (!paused_) return;
  paused_ = false;
  schedule_.hold(machine_time_ns() - paused_at_ns_);
  arm();
}

bool SndTimer::seek(uint64_t ticks) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  // The same deadlines from the next one on, numbered afresh: tick 1 of the new schedule is
  // due when the next tick of the old one was, pauses held so far included.
  schedule_ = SndTickSchedule(schedule_.next_due() - tick_offset(1, period_).count(), period_);
  ticks_ = ticks;
  return true;
}

bool SndTimer::fire_next_here(int64_t until) {
  const std::thread::id here = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (stopping_ || paused_ || lent_to_ != std::thread::id()) return false;
  const int64_t due = schedule_.next_due();
  lent_to_ = here;
  arm();
  lock.unlock();
  machine_sleep_until(std::min(due, until));
  lock.lock();
  if (lent_to_ != here) return true;  // taken back by the timer's thread, and fired there
  lent_to_ = {};
  const int64_t now = machine_time_ns();
  if (!stopping_ && !paused_ && now >= schedule_.next_due()) fire(lock, now);
  arm();
  return true;
}

void SndTimer::fire(std::unique_lock<std::mutex>& lock, int64_t now) {
  schedule_.fired(schedule_.firing_at(now));
  ++ticks_;
  const std::array<SndTimerCallback, 3> callbacks = callbacks_;
  // Taken in the order the ticks were fired, and let go before the lock is taken again.
  std::unique_lock firing(firing_);
  lock.unlock();
  for (SndTimerCallback callback : callbacks) {
    if (callback) callback();
  }
  firing.unlock();
  lock.lock();
}

// The next tick's deadline, later by every pause; or, while that tick is lent to a waiting
// thread, the one after it.
void SndTimer::arm() {
  int64_t at = INT64_MAX;
  if (stopping_) {
    at = 0;  // at once: the thread ends
  } else if (!paused_) {
    at = lent_to_ == std::thread::id() ? schedule_.next_due() : schedule_.next_but_one_due();
  }
  if (!alarm_ || at == alarm_at_) return;  // no alarm before the first start
  alarm_->set(at);
  alarm_at_ = at;
}

void SndTimer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (!paused_) {
      const int64_t now = machine_time_ns();
      // A waiting thread that is late for its tick by a whole period is not waited for.
      if (lent_to_ != std::thread::id() && now >= schedule_.next_but_one_due()) lent_to_ = {};
      // The next tick's deadline has passed: it fires.
      if (lent_to_ == std::thread::id() && now >= schedule_.next_due()) {
        fire(lock, now);
        continue;
      }
    }
    arm();
    lock.unlock();
    alarm_->wait();
    lock.lock();
  }
}
