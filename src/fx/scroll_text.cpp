/*
 * Turns the tick into a pixel position in an endlessly repeated text and draws the run of glyphs
 * that crosses the frame from there. draw_scroll_text picks the characters and their places;
 * draw_glyph clips each cell and copies it row by row.
 */
#include "fx/scroll_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "fx/cache_fill.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/blit.h"

// The header's extern declaration has to come first: constexpr alone would keep the array private
// to this file.
constexpr char scroll_text[] =
    "                                 "
    "HELLO AND WELCOME TO THE VANTRE DEMO, NOW RUNNING NATIVE ON LINUX! "
    "A TURNING TILE, A SHADED PLANE AND 6 BOUNCING LOGO SLICES, "
    "all in integer maths & one sine table. "
    "GREETINGS TO EVERY CODER, PIXEL ARTIST AND TRACKER MUSICIAN OUT THERE, YOU ARE #1"
    "   - scroller loops - ";

// Measured once, when the program is built.
constexpr int32_t scroll_length = static_cast<int32_t>(std::string_view(scroll_text).size());

namespace {

constexpr int32_t glyph_size = 16;
constexpr int32_t glyph_advance = glyph_size - 2;  // neighbouring glyphs overlap by 2 columns
// 22 + 3 = 25: with sub at 13 the last glyph starts at column 307 and still covers the right edge.
constexpr int32_t glyph_count = frame_width / glyph_advance + 3;
constexpr int32_t cell_row_bytes = 16 * 256;  // a row of 16 glyph cells in the font

// The first and the last row of glyph cells that the text's codes use.
constexpr std::pair<int32_t, int32_t> text_cell_rows = [] {
  // Starts inverted so that the first character sets both ends; a blank, code 32, lies in cell row
  // 2.
  std::pair<int32_t, int32_t> rows{15, 0};
  for (int32_t k = 0; k < scroll_length; ++k) {
    const int32_t cell_row = static_cast<uint8_t>(scroll_text[k]) >> 4;
    rows = {std::min(rows.first, cell_row), std::max(rows.second, cell_row)};
  }
  return rows;
}();

}  // namespace

void draw_scroll_text(const Image* font, int32_t t) {
  const int32_t period = glyph_advance * scroll_length;
  int32_t position = t % period;
  if (position < 0) position += period;  // keeps the character index inside the text
  // Tick 30 gives first 2 and sub 2, so character 2 is placed at column -18, just out of sight.
  const int32_t first = position / glyph_advance;
  const int32_t sub = position % glyph_advance;
  if (font->pixels) {  // the cells' rows, as far as the font has them
    const int64_t cells_start = int64_t{text_cell_rows.first} * cell_row_bytes;
    const int64_t cells_end =
        std::min(int64_t{font->width} * font->height,
                 int64_t{text_cell_rows.second} * cell_row_bytes + glyph_size * int64_t{font->width});
    if (cells_start < cells_end) bring_into_cache(font->pixels + cells_start, cells_end - cells_start);
  }
  for (int32_t i = 0; i < glyph_count; ++i) {
    const int32_t k = (first + i) % scroll_length;
    const auto code = static_cast<uint8_t>(scroll_text[k]);
    const int32_t x = glyph_advance * i - glyph_size - sub;
    // The mask also wraps negative columns: x = -29 gives -232, entry 792. The wave is 0 to 15, so
    // the lowest glyph row is 155 + 15 + 15 = 185.
    const int32_t wave = (sine_table[(8 * x) & 1023] + 127) >> 4;
    draw_glyph(font, x, scroll_top_row + wave, code);
  }
}

void draw_glyph(const Image* font, int32_t x, int32_t y, uint8_t code) {
  if (x < -glyph_size || x > frame_width || !font->pixels) return;
  int32_t skip = 0;
  int32_t width = glyph_size;
  // At x = -5 the first 5 columns of the cell are skipped and 11 are drawn from column 0.
  if (x < 0) {
    skip = -x;
    width = glyph_size + x;
    x = 0;
  }
  if (x > frame_width - glyph_size) width = frame_width - x;
  if (width == 0) return;

  const int64_t pixel_count = int64_t{font->width} * font->height;
  // Code 65 is cell row 4, column 1: 4 * 4096 + 16 = 16400.
  int64_t source = (code >> 4) * cell_row_bytes + (code & 15) * glyph_size + skip;
  for (int32_t r = 0; r < glyph_size; ++r, source += font->width) {
    if (source < 0 || source + width > pixel_count) break;  // the cell ends with the picture
    const int32_t row = y + r;
    // Goes on rather than stops, since a cell that starts above the frame can still reach it
    // further down.
    if (row < 0 || row >= frame_height) continue;
    copy_masked(back_buffer + row * frame_width + x, font->pixels + source, static_cast<uint32_t>(width));
  }
}
