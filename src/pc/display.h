#pragma once
// The display backend: an SDL2 window showing `screen` through the DAC while mode 13h is on.
// SDL video and event calls happen only on the machine's thread; from any other thread these
// calls leave the window alone.
#include <cstdint>

// Brings SDL video up on a display the viewer can see; when there is none, prints one line
// and exits with no_display_exit_code. Does nothing once video is up.
void display_require();

// Opens the window (title "VANTRE DEMO", 640 x 480, resizable), or keeps the open one; exits
// with no_display_exit_code when it cannot be opened. display_close closes it.
void display_open();
void display_close();

// The program observes the display: once a refresh of the raster clock has begun since the
// last observation, takes the window's events (keys into the console's queue, closing as Esc)
// and shows `screen` through the DAC, unless the picture is the one already shown.
void display_observe();

// Sleeps until machine time t, observing the display at each refresh on the way.
void display_wait_until(int64_t t);

// The machine time of the next refresh to observe, or INT64_MAX when no window is shown.
int64_t display_next_observation();
