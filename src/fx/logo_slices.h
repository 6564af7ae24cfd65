#pragma once
// The logo near the top of the frame, cut into six vertical slices that bounce and sway.
#include <cstdint>

#include "gfx/image.h"

// The column bounds of the six slices in the logo: slice i is columns bound i .. bound i+1 - 1.
inline constexpr int32_t logo_slice_bounds[7] = {16, 80, 131, 162, 212, 238, 297};

// The lowest row a slice's top edge comes to.
constexpr int32_t logo_lowest_top_row = 7;

// Draws the six slices of `logo` into back_buffer with colour 0 transparent, slice 5 first and
// slice 0 last (on top), each placed from frame_counter: top edges on rows 0 to logo_lowest_top_row, all of it
// within columns 39 to 282. The logo should be at least 297 pixels wide; whatever of a slice
// lies outside the picture or the frame is left out.
void draw_logo_slices(const Image* logo);
