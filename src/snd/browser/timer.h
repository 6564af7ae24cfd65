#pragma once
// The timer in a browser page, which has one thread: ticks fall due on the show's clock
// (page_clock_ms), rate / 1000 a second from the start, and run when the program waits for
// one. Tick n is due at start + n * period, so lateness never accumulates.
#include <cstdint>

using SndTimerCallback = void (*)();

// Starts ticking from show-clock time `start_ms` (no tick falls before it), replacing any
// earlier ticking. Null callbacks are skipped.
void timer_start(double start_ms, uint32_t rate, SndTimerCallback first, SndTimerCallback second,
                 SndTimerCallback third);
void timer_stop();

// The timer's rate in milli-Hz, 0 when it is not ticking.
uint32_t timer_rate();
// Counts `ticks` as fired, the next one due a period after show-clock time `at_ms`. False when
// not ticking.
bool timer_seek(uint64_t ticks, double at_ms);

// Sleeps, showing the display on the way, until at least one tick is due, then runs every
// tick due. Without ticking it sleeps for one refresh.
void timer_wait_for_tick();
