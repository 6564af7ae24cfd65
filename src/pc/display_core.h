#pragma once
// The display as every host shows it: `screen` through the DAC while mode 13h is on, drawn at
// the refreshes of the raster clock that the program observes. The host (pc/host.h) only
// shows the picture and feeds the keys; when to observe, which picture is new and what a key
// does during a pause are decided here, the same for every host.
#include <cstdint>

#include "pc/picture_change.h"

// Mode 13h on and off (from the video BIOS): the host's window or page opens and closes.
void display_open();
void display_close();

// The program observes the display: once a refresh of the raster clock has begun since the
// last observation, the host takes its events and shows the picture.
void display_observe();

// Sleeps until machine time t, observing the display at each refresh on the way.
void display_wait_until(int64_t t);

// The machine time of the next refresh to observe, or INT64_MAX when no graphics are shown or
// on another thread than the machine's.
int64_t display_next_observation();

// For the hosts. True when `screen` through the DAC differs from the picture the host showed
// last, or the host lost it (display_redraw).
bool display_picture_changed();
// Takes the picture as the one shown; true when it must be drawn whole, else `rows` (when
// given) marks the rows that differ from the picture shown before.
bool display_take_picture(ChangedRows* rows);
// The host lost what it showed (new, exposed, resized, rescaled): the next picture is new.
void display_redraw();

// A key from the display for the console's queue. While the viewer pauses only Esc (and the
// window's closing, which comes as Esc) passes, and it ends the pause, so that the show can end.
void display_key(int code);
void display_toggle_pause();
bool display_paused();
