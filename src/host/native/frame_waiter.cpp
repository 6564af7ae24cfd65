// The frame waiter on the Linux futex of the counter's own word (std::atomic's wait has no
// time limit). Each wait is for an absolute time, so waking early and waiting again costs no
// clock arithmetic. A change wakes a thread only when one sleeps: the count of sleepers is
// raised before the futex looks at the word and read after the word changed, so either the
// sleeper finds the new value or the changer finds the sleeper. While the sound system's timer
// ticks, the waiter fires its next tick itself instead of sleeping until the timer's thread
// wakes to fire it and then wakes the waiter.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "host/native/host_deadline.h"
#include "host/native/signals.h"
#include "pc/host.h"
#include "snd/timer.h"

namespace {

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) &&
              std::atomic<int32_t>::is_always_lock_free);

std::atomic<int> sleepers{0};

// The counter's word, as the futex call names it (it only reads it).
int32_t* word(const std::atomic<int32_t>& counter) {
  return const_cast<int32_t*>(reinterpret_cast<const int32_t*>(&counter));
}

// Sleeps while `counter` holds `seen`, until machine time `until`, or less.
void sleep_on(const std::atomic<int32_t>& counter, int32_t seen, int64_t until) {
  sleepers.fetch_add(1);
  const timespec deadline = host_deadline(until);  // FUTEX_WAIT_BITSET: absolute, monotonic
  syscall(SYS_futex, word(counter), FUTEX_WAIT_BITSET_PRIVATE, seen, &deadline, nullptr,
          FUTEX_BITSET_MATCH_ANY);
  sleepers.fetch_sub(1);
}

}  // namespace

void host_notify_change(std::atomic<int32_t>& counter) {
  if (sleepers.load() == 0) return;
  syscall(SYS_futex, word(counter), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A stretch stopped by a signal (until SIGCONT) does not count towards the limit.
bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t old, int64_t limit_ns) {
  if (counter.load() != old) return true;
  uint32_t resumes = signals_resume_count();
  int64_t deadline = machine_time_ns() + limit_ns;
  for (;;) {
    SndTimer* timer = ticking_timer();
    if (!(timer && timer->fire_next_here(deadline))) sleep_on(counter, old, deadline);
    if (counter.load() != old) return true;
    const int64_t now = machine_time_ns();
    if (signals_resume_count() != resumes) {  // stopped in between: the limit starts again
      resumes = signals_resume_count();
      deadline = now + limit_ns;
    } else if (now >= deadline) {
      return false;
    }
  }
}
