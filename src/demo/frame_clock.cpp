#include "demo/frame_clock.h"

#include "fx/frame_counter.h"

void count_frame() {
  frame_counter.fetch_add(1);
  frame_counter.notify_all();
}

void frame_idle() {}

void wait_frame() {
  // Blocks until the counter holds a value other than the one read here.
  frame_counter.wait(frame_counter.load());
}
