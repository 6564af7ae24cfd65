// The frame waiter in a browser page, whose one thread also runs the timer: between reads of
// the counter it hands the thread to the timer until a tick is due. The timer runs on the
// page's clock and never stops while the show waits, so there is no limit to watch.
#include "pc/host.h"
#include "snd/browser/timer.h"

bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t seen, int64_t) {
  while (counter.load() == seen) timer_wait_for_tick();
  return true;
}

// A page has one thread: nothing else changes the word while it sleeps.
void host_wait_until(const std::atomic<int32_t>&, int32_t, int64_t until) {
  machine_sleep_until(until);
}

// The waits read the counter after every turn of the timer or sleep.
void host_notify_change(std::atomic<int32_t>&) {}
