#pragma once
// Where the viewer's seek keys take the show, in ticks of its timer, and how the place is
// named: pure.
#include <cstdint>
#include <optional>
#include <string>

#include "viewer/key_mapping.h"

// The tick that `action` takes the show to from the frame of tick `shown`, with the timer at
// `rate` milli-Hz (nonzero): 5 s or 60 s back or ahead (the nearest whole tick), the first
// tick, or the next or previous frame; never before tick 0. Nothing for an action that is no
// seek.
std::optional<int64_t> seek_target(ViewerAction action, int64_t shown, int64_t rate);

// The place as minutes:seconds and the tick: "1:05 tick 4556".
std::string seek_place(int64_t tick, int64_t rate);
