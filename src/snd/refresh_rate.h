#pragma once
// What the last refresh-rate measurement found, beyond the rate it gave: the frame's exact
// length and when a retrace began, so that a timer at that rate can keep a fixed phase to
// the display's frames.
#include <chrono>
#include <cstdint>
#include <optional>

#include "snd/tick_period.h"

struct MeasuredRefresh {
  uint32_t rate;                                       // milli-Hz, as snd_refresh_rate gave it
  SndTickPeriod frame;                                 // one frame, exactly
  std::chrono::steady_clock::time_point retrace_start;  // the start of one vertical retrace
};

// The last successful measurement since the sound system was started, if any.
const std::optional<MeasuredRefresh>& measured_refresh();
void forget_measured_refresh();

// The analysis behind snd_refresh_rate, on the times at which the poll saw retraces begin
// (each at or after the real start, by the poll's lag). The frame's length is the Theil-Sen
// estimate over all pairs of starts (a start missed altogether counts as a frame more); a VGA
// line lasts 800 dots of 25.175 MHz, and a frame whose estimate lies within a quarter line of
// a whole number of lines is taken as exactly that many lines. None for fewer than 3 starts.
std::optional<MeasuredRefresh> analyse_retrace_starts(
    const std::chrono::steady_clock::time_point* starts, int count);
