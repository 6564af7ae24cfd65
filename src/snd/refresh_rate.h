#pragma once
// What the last refresh-rate measurement found, beyond the rate it gave: the frame's exact
// length and when a retrace began, so that a timer at that rate can keep a fixed phase to
// the display's frames.
#include <atomic>
#include <cstdint>
#include <optional>

#include "snd/tick_period.h"

struct MeasuredRefresh {
  uint32_t rate;             // milli-Hz, as snd_refresh_rate gave it
  SndTickPeriod frame;       // one frame, exactly
  int64_t retrace_start_ns;  // machine time of the start of one vertical retrace
};

// The base for ticks of one frame that keep a fixed phase to the frames measured: tick n falls
// an eighth of a frame after the start of a retrace, past the end of the blanking where the
// display's next picture begins. A tick comes late, never early, so it has most of a frame to
// spare before it would share a frame with the next. The base is the latest such time at or
// before `now` (the phase point itself while that is still ahead).
int64_t frame_locked_base(const MeasuredRefresh& refresh, int64_t now_ns);

// One measurement, on the calling thread: it polls the retrace bit through inp(0x3DA) until
// it has timed a run of retrace starts (about 100 ms at 70 Hz). None when the bit did not
// change for 2 s of polling, when the rate lies outside 35 to 250 Hz, or when `stop` became
// true at a read.
std::optional<MeasuredRefresh> measure_refresh(const std::atomic<bool>* stop = nullptr);

// snd_refresh_rate's answer for `found`: its rate, or 0 for none; it is kept as the last
// measurement.
uint32_t keep_measured_refresh(const std::optional<MeasuredRefresh>& found);

// The last successful measurement since the sound system was started, if any.
const std::optional<MeasuredRefresh>& measured_refresh();
void forget_measured_refresh();

// The analysis behind snd_refresh_rate, on the machine times at which the poll saw retraces
// begin (each at or after the real start, by the poll's lag, which a loaded host makes
// milliseconds long now and then). The frame's length comes from the starts seen least late:
// those on or just above the line below all starts. A VGA line lasts 800 dots of 25.175 MHz,
// and a frame within a quarter line of a whole number of lines is taken as exactly that many
// lines; the phase comes from the least late start. None for fewer than 3 starts.
std::optional<MeasuredRefresh> analyse_retrace_starts(const int64_t* starts_ns, int count);
