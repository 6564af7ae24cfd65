// A headless host: no window, no terminal, nothing but standard C++. The machine runs on the
// steady clock, the graphics are shown nowhere and no key ever comes. vantre-capture, the
// benchmarks and the tests of the machine link it, and it is the pattern for a new host: define
// each function of pc/host.h, and the build links that folder instead of this one.
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct MachineStart {
  Clock::time_point at = Clock::now();
  std::thread::id thread = std::this_thread::get_id();
};

const MachineStart& machine_start() {
  static const MachineStart start;
  return start;
}

// The frame waiter's wake-up. The waiter checks the counter under the lock, so a change made
// between its check and its sleep still wakes it.
std::mutex change_mutex;
std::condition_variable changed;

}  // namespace

void host_boot() {}

int64_t machine_time_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - machine_start().at)
      .count();
}

void machine_sleep_until(int64_t t) {
  std::this_thread::sleep_until(machine_start().at + std::chrono::nanoseconds(t));
}

bool on_machine_thread() { return std::this_thread::get_id() == machine_start().thread; }

void host_display_open() {}
void host_display_close() {}
void host_display_refresh(int64_t) {}

void host_keys_take() {}

// No key comes: a wait sleeps until its time, and without one for ever.
void host_keys_wait(int64_t until) {
  while (until == INT64_MAX) std::this_thread::sleep_for(std::chrono::hours(24));
  machine_sleep_until(until);
}

void host_keys_give_back() {}
void host_keys_take_back() {}

bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t seen, int64_t limit_ns) {
  std::unique_lock lock(change_mutex);
  return changed.wait_for(lock, std::chrono::nanoseconds(limit_ns),
                          [&] { return counter.load() != seen; });
}

// The time it rings at, under a lock of its own, and the sleeper woken where that comes sooner.
struct HostAlarm::Clock {
  std::mutex mutex;
  std::condition_variable moved;
  int64_t rings_at = INT64_MAX;
};

HostAlarm::HostAlarm() : clock_(std::make_unique<Clock>()) {}
HostAlarm::~HostAlarm() = default;

void HostAlarm::set(int64_t t) {
  {
    std::lock_guard lock(clock_->mutex);
    clock_->rings_at = t;
  }
  clock_->moved.notify_all();
}

void HostAlarm::wait() {
  std::unique_lock lock(clock_->mutex);
  for (;;) {
    const int64_t at = clock_->rings_at;
    if (at <= machine_time_ns()) break;
    if (at == INT64_MAX) {
      clock_->moved.wait(lock);
    } else {
      clock_->moved.wait_until(lock, machine_start().at + std::chrono::nanoseconds(at));
    }
  }
  clock_->rings_at = INT64_MAX;
}

void host_notify_change(std::atomic<int32_t>&) {
  { std::lock_guard lock(change_mutex); }
  changed.notify_all();
}
