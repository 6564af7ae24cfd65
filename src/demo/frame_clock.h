#pragma once
// The frame clock: the timer callbacks that advance frame_counter, and the foreground's wait
// for its next tick.

void count_frame();  // first callback: frame_counter + 1
void frame_idle();   // second callback: nothing
void wait_frame();   // returns at the first change of frame_counter after its first read
