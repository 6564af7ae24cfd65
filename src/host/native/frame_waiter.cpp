// The frame waiter on the Linux futex of the counter's own word (std::atomic's wait has no
// time limit).
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "host/native/signals.h"
#include "pc/host.h"

namespace {

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) &&
              std::atomic<int32_t>::is_always_lock_free);

// The counter's word, as the futex call names it (it only reads it).
int32_t* word(const std::atomic<int32_t>& counter) {
  return const_cast<int32_t*>(reinterpret_cast<const int32_t*>(&counter));
}

}  // namespace

void host_notify_change(std::atomic<int32_t>& counter) {
  syscall(SYS_futex, word(counter), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A stretch stopped by a signal (until SIGCONT) does not count towards the limit.
bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t old, int64_t limit_ns) {
  uint32_t resumes = signals_resume_count();
  int64_t deadline = machine_time_ns() + limit_ns;
  while (counter.load() == old) {
    const int64_t left = deadline - machine_time_ns();
    if (signals_resume_count() != resumes) {  // stopped in between: the limit starts again
      resumes = signals_resume_count();
      deadline = machine_time_ns() + limit_ns;
      continue;
    }
    if (left <= 0) return false;
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000),
                           static_cast<long>(left % 1'000'000'000)};
    syscall(SYS_futex, word(counter), FUTEX_WAIT_PRIVATE, old, &timeout, nullptr, 0);
  }
  return true;
}
