// The machine's clock on the host's CLOCK_MONOTONIC.
#include "pc/host.h"

#include <cerrno>
#include <ctime>
#include <thread>

#include "host/native/host_deadline.h"

namespace {

constexpr int64_t ns_per_second = 1'000'000'000;

int64_t monotonic_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * ns_per_second + now.tv_nsec;
}

struct MachineStart {
  int64_t host_ns = monotonic_ns();
  std::thread::id thread = std::this_thread::get_id();
};

// The first call, from whichever function here makes it, fixes both time zero and the thread that
// counts as the machine's; later calls read the same pair.
const MachineStart& machine_start() {
  static const MachineStart start;
  return start;
}

}  // namespace

int64_t machine_time_ns() { return monotonic_ns() - machine_start().host_ns; }

timespec host_deadline(int64_t machine_t) {
  // With a start at host time 5.9 s, machine time 0.2 s becomes 6 s and 100,000,000 ns.
  const int64_t host = machine_start().host_ns + machine_t;
  return {static_cast<time_t>(host / ns_per_second), static_cast<long>(host % ns_per_second)};
}

void machine_sleep_until(int64_t t) {
  const timespec deadline = host_deadline(t);
  // A signal ends the sleep early with EINTR; the deadline is absolute, so sleeping again adds no
  // drift.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

bool on_machine_thread() { return std::this_thread::get_id() == machine_start().thread; }
