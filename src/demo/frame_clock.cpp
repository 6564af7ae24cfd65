// The frame clock's timer callbacks, and the foreground's wait for the next tick in the host's
// frame waiter. The wait never lasts without bound: a frame clock that stops for 2 s of
// running time ends the program as a failed sound-system call does.
#include "demo/frame_clock.h"

#include <cstdint>

#include "demo/fatal.h"
#include "fx/frame_counter.h"
#include "pc/host.h"

namespace {

constexpr int64_t longest_tick_wait_ns = 2'000'000'000;

}  // namespace

void count_frame() {
  frame_counter.fetch_add(1);
  host_notify_change(frame_counter);
}

void frame_idle() {}  // empty, as the original's second callback is

void wait_frame() {
  // Blocks until the counter holds a value other than the one read here.
  if (!host_wait_for_change(frame_counter, frame_counter.load(), longest_tick_wait_ns)) {
    frame_clock_fatal();
  }
}
