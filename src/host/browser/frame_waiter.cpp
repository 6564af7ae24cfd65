// The frame waiter in a browser page, whose one thread also runs the timer: between reads of
// the counter it hands the thread to the timer until a tick is due. The timer runs on the
// page's clock and never stops while the show waits, so there is no limit to watch.
#include "pc/host.h"
#include "snd/browser/timer.h"

bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t seen, int64_t) {
  while (counter.load() == seen) timer_wait_for_tick();
  return true;
}

// A page has one thread: nothing sets the alarm while it sleeps.
struct HostAlarm::Clock {
  int64_t rings_at = INT64_MAX;
};

HostAlarm::HostAlarm() : clock_(std::make_unique<Clock>()) {}
HostAlarm::~HostAlarm() = default;

void HostAlarm::set(int64_t t) { clock_->rings_at = t; }

void HostAlarm::wait() {
  machine_sleep_until(clock_->rings_at);
  clock_->rings_at = INT64_MAX;
}

// The waits read the counter after every turn of the timer or sleep.
void host_notify_change(std::atomic<int32_t>&) {}
