#pragma once
// The scroller: a line of 16 x 16 glyphs moving right to left along the foot of the frame on a
// wave fixed to the screen columns, and the glyph drawer under it.
#include <cstdint>

#include "gfx/image.h"

// The text, NUL-terminated: 33 blanks, the message, "   - scroller loops - "; codes 32 to 121.
// After its last character it starts again with its first.
extern const char scroll_text[];
// Characters of scroll_text before the NUL; the text passes once every 14 x scroll_length ticks.
extern const int32_t scroll_length;

// The rows the scroller draws on: scroll_top_row to scroll_end_row - 1.
constexpr int32_t scroll_top_row = 155;
constexpr int32_t scroll_end_row = 186;

// Draws the 25 glyphs visible at tick t into rows scroll_top_row to scroll_end_row - 1 of
// back_buffer.
void draw_scroll_text(const Image* font, int32_t t);

// Draws the 16 x 16 cell of `code` from `font` (256 pixels wide, 16 cells to a row, in code
// order) with its top-left corner at (x, y), colour 0 transparent, clipped to the frame. Rows of
// the cell that lie outside the font's pixels are left out.
void draw_glyph(const Image* font, int32_t x, int32_t y, uint8_t code);
