#pragma once
// The frame of any tick exactly as a run that composes every tick from its first frame
// composes it (as vantre-capture does). A frame keeps pixels of frames long before it (the
// plane band draws every second row, and rows that change bands keep older ones), so nothing
// short of composing the run reproduces it: the run is composed once, as far as asked, and
// back_buffer is kept every so many ticks, so that a later call composes on from the latest
// kept frame at or before its tick.
#include <cstdint>

#include "demo/compose_frame.h"

// Composes the frame of `tick` (>= 0) in back_buffer, whatever back_buffer held, and leaves
// frame_counter at `tick` and the interlace phase as the run has it there. The pictures must be
// the same at every call.
void compose_frame_at(const ScenePictures& pictures, int32_t tick);

// The bytes the kept frames hold.
int64_t kept_frames_bytes();
