#pragma once
// Seeking in a browser page: the timer and the music go on from a tick as continuous playback
// has them there.
#include <cstdint>

// The timer counts `ticks` as fired and the music (where it plays) goes on from tick `ticks`'s
// moment, the next tick a period after that moment is heard. False when the timer is not
// ticking or no module plays.
bool snd_seek(uint64_t ticks);

// The timer's rate in milli-Hz, 0 when it is not ticking.
uint32_t snd_tick_rate();
