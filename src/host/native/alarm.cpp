// The alarm on a timerfd of its own: setting it moves its one expiry, which wakes a sleeper
// only when it comes, and a read of the descriptor sleeps until it has come.
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <cstdint>
#include <system_error>

#include "host/native/host_deadline.h"
#include "pc/host.h"

struct HostAlarm::Clock {
  int fd;
};

HostAlarm::HostAlarm() {
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  clock_ = std::make_unique<Clock>(Clock{fd});
}

HostAlarm::~HostAlarm() { close(clock_->fd); }

void HostAlarm::set(int64_t t) {
  itimerspec setting{};  // all zero: disarmed, for INT64_MAX
  if (t != INT64_MAX) {
    // Any time passed rings at once: the machine's start, a nonzero host time, stands for it.
    setting.it_value = host_deadline(t > 0 ? t : 0);
  }
  timerfd_settime(clock_->fd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

// A setting made while the expiry was unread takes it back: the read then sleeps on.
void HostAlarm::wait() {
  uint64_t expiries;
  [[maybe_unused]] const ssize_t read_bytes = read(clock_->fd, &expiries, sizeof expiries);
}
