#pragma once
// The frame of any tick exactly as a run that composes every tick from its first frame
// composes it (as vantre-capture does). A frame keeps pixels of frames long before it (the
// plane band draws every second row, the row where the bands meet is drawn by neither, and the
// overlays draw over whatever those rows keep), so the frame is built from the ticks whose
// drawing it still shows: walking back from the tick until every row has been written whole,
// then composing those ticks forward, and of the ticks seen only through the overlays, only
// their overlays.
#include <cstdint>

#include "demo/compose_frame.h"

// Composes the frame of `tick` (>= 0) in back_buffer, whatever back_buffer held, and leaves
// frame_counter at `tick` and the interlace phase as the run has it there.
void compose_frame_at(const ScenePictures& pictures, int32_t tick);
