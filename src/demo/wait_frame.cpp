// The foreground's wait for the next tick, where the timer runs on a thread of its own. The
// wait never lasts without bound: a frame clock that stops for 2 s of running time ends the
// program as a failed sound-system call does.
#include "demo/fatal.h"
#include "demo/frame_clock.h"
#include "fx/frame_counter.h"
#include "pc/counter_wait.h"

namespace {

constexpr int64_t longest_tick_wait_ns = 2'000'000'000;

}  // namespace

void wait_frame() {
  // Blocks until the counter holds a value other than the one read here.
  if (!counter_wait(frame_counter, frame_counter.load(), longest_tick_wait_ns)) {
    frame_clock_fatal();
  }
}

void wake_frame_waiter() { counter_notify(frame_counter); }
