#pragma once
// The upper band: a tile repeated over the plane, turning and zooming with frame_counter.
#include <cstdint>

#include "gfx/image.h"

// Fills back_buffer rows first_row .. end_row - 1 (all 320 columns) with an affine mapping of
// the 64 x 64 texture in the first 4096 bytes of tile->pixels; the mapping's first row goes to
// first_row. Nothing is drawn when end_row <= first_row. Needs 0 <= first_row and
// end_row <= 200, and `tile` holding at least 4096 pixels. frame_counter is read once.
void draw_rotating_band(const Image* tile, int32_t first_row, int32_t end_row);
