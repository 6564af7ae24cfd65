// The frame clock's timer callbacks. The foreground's wait for the next tick is the host's:
// wait_frame.cpp here, the browser's in browser/.
#include "demo/frame_clock.h"

#include "fx/frame_counter.h"

void count_frame() {
  frame_counter.fetch_add(1);
  wake_frame_waiter();
}

void frame_idle() {}  // empty, as the original's second callback is
