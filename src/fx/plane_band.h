#pragma once
// The lower band: the shaded surface of the plane map textured with the sky tile, drawn on
// every second row, alternating between the two sets of rows from one call to the next.
#include <cstdint>

#include "gfx/image.h"
#include "pc/frame_size.h"

// A row of the plane map: an entry of three bytes for each screen column.
constexpr int32_t plane_map_row_bytes = 3 * frame_width;
// What the band reads of the plane map at most: map rows 0 to 174.
constexpr int32_t plane_map_bytes_read = 175 * plane_map_row_bytes;

// Which set of rows the last call drew: 0 at program start, flipped by every call.
extern int32_t interlace_phase;

// Flips interlace_phase, then draws rows first_row + interlace_phase, + 2, ... below end_row
// (all 320 columns); the rows in between keep what they held. Screen row r reads map row
// r + d - 10 with the vertical shift d in -16..15, so rows 31 to 169 read map rows 5 to 174:
// `map` must hold at least 175 rows of 960 bytes (168,000 bytes), and `sky` 256 x 256 pixels.
// frame_counter is read for the shift, and each pixel takes it as it is when the pixel is drawn.
void draw_plane_band(const Image* sky, const uint8_t* map, int32_t first_row, int32_t end_row);
