#pragma once
// The window's events.
#include <cstdint>

// Takes the window's events until there are none, or until a pause begins: the events after
// the pause key are the pause's.
void take_window_events(int64_t t);

// Holds the show while paused: the sound system's timer and the module stop where they are,
// the picture stays, and the window still takes its keys, until the pause ends.
void hold_while_paused();
