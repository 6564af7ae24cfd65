// The foreground's wait for the next tick in a browser page, whose one thread also runs the
// timer: between reads of the counter it hands the thread to the timer until a tick is due.
#include "demo/frame_clock.h"
#include "fx/frame_counter.h"
#include "snd/browser/timer.h"

void wake_frame_waiter() {}  // the wait reads the counter after every turn of the timer

void wait_frame() {
  const int32_t seen = frame_counter.load();
  while (frame_counter.load() == seen) timer_wait_for_tick();
}
