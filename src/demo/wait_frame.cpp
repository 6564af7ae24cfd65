// The foreground's wait for the next tick, where the timer runs on a thread of its own.
#include "demo/frame_clock.h"
#include "fx/frame_counter.h"

void wait_frame() {
  // Blocks until the counter holds a value other than the one read here.
  frame_counter.wait(frame_counter.load());
}
