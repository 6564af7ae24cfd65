// The scene: the black strips, the two bands with the moving border and the gap between them,
// the scroll text, the logo and the reveal, in that order over one another.
#include "demo/compose_frame.h"

#include <cstring>

#include "fx/frame_counter.h"
#include "fx/logo_slices.h"
#include "fx/plane_band.h"
#include "fx/rotating_band.h"
#include "fx/scroll_text.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

constexpr int32_t strip_bytes = 30 * frame_width;  // the black strips at the top and at the bottom
constexpr int32_t band_top = 30;
constexpr int32_t band_end = 170;
constexpr int32_t gap_lowest_row = 22;
constexpr int32_t gap_highest_row = band_end + 8;
constexpr int32_t gap_bytes = 6 * frame_width;
// The reveal raises the picture from the bottom edge one row a tick: whole after 200 ticks.
constexpr int32_t reveal_ticks = frame_height;

}  // namespace

void start_scene() {
  std::memset(back_buffer, 0, sizeof back_buffer);
  interlace_phase = 0;
}

// Each step reads frame_counter afresh, as the original does: a tick during the frame moves the
// steps after it.
void compose_frame(const ScenePictures& pictures) {
  const int32_t t0 = frame_counter.load();
  std::memset(back_buffer, 0, strip_bytes);
  std::memset(back_buffer + band_end * frame_width, 0, strip_bytes);

  // The border swings once every 2048 ticks and overshoots both bounds, resting at them.
  const int32_t t = frame_counter.load();
  const int32_t h = 2 * sine_lookup(static_cast<int32_t>(t + int64_t{100}) >> 1) + 100;
  int32_t band_split = h;
  if (band_split < band_top) band_split = band_top;
  if (band_split > band_end) band_split = band_end;
  int32_t gap_row = h;
  if (gap_row < gap_lowest_row) gap_row = gap_lowest_row;
  if (gap_row > gap_highest_row) gap_row = gap_highest_row;

  draw_rotating_band(pictures.tile, band_top, band_split);
  draw_plane_band(pictures.sky, pictures.plane_map, band_split + 1, band_end);
  std::memset(back_buffer + (gap_row - 2) * frame_width, 0, gap_bytes);
  if (pictures.font) draw_scroll_text(pictures.font, t0);
  if (pictures.logo) draw_logo_slices(pictures.logo);
  reveal_wipe(frame_counter.load());
}

void reveal_wipe(int32_t t) {
  if (t >= reveal_ticks) return;
  // Rows 0 to 199 - t; a tick count below 0 blackens the whole frame rather than more.
  const int32_t black_rows = t < 0 ? frame_height : frame_height - t;
  std::memset(back_buffer, 0, static_cast<size_t>(black_rows) * frame_width);
}
