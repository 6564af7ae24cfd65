#pragma once
// The display backend: an SDL2 window showing `screen` through the DAC while mode 13h is on.
// SDL video and event calls happen only on the machine's thread; from any other thread these
// calls do nothing to the window.
#include <cstdint>

// Brings SDL video up on a display the viewer can see; when there is none, prints one line
// and exits with no_display_exit_code. Does nothing once video is up.
void display_require();

void display_open();  // keeps an open window
void display_close();

// The program observes the display: if a refresh has begun since the last picture, takes
// the window's events (keys into the console's queue) and shows `screen` as it is now.
void display_observe();

// Sleeps until machine time t, observing the display at each refresh on the way.
void display_wait_until(int64_t t);

// The machine time of the next refresh to observe, or INT64_MAX when no window is shown.
int64_t display_next_observation();
