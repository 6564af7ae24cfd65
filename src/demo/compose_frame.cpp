// The scene: the black strips, the two bands with the moving border and the gap between them,
// the scroll text, the logo and the reveal, in that order over one another.
#include "demo/compose_frame.h"

#include <algorithm>
#include <cstring>

#include "fx/frame_counter.h"
#include "fx/logo_slices.h"
#include "fx/plane_band.h"
#include "fx/rotating_band.h"
#include "fx/scroll_text.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

constexpr int32_t strip_rows = 30;  // the black strips at the top and at the bottom
constexpr int32_t strip_bytes = strip_rows * frame_width;
constexpr int32_t band_top = 30;
constexpr int32_t band_end = 170;
constexpr int32_t gap_lowest_row = 22;
constexpr int32_t gap_highest_row = band_end + 8;
constexpr int32_t gap_rows = 6;
constexpr int32_t gap_bytes = gap_rows * frame_width;
// The reveal raises the picture from the bottom edge one row a tick: whole after 200 ticks.
constexpr int32_t reveal_ticks = frame_height;

// Where the two bands meet at tick t and where the gap between them lies. The border swings
// once every 2048 ticks and overshoots both bounds, resting at them.
struct Border {
  int32_t band_split;
  int32_t gap_row;
};

Border border_at(int32_t t) {
  const int32_t h = 2 * sine_lookup(static_cast<int32_t>(t + int64_t{100}) >> 1) + 100;
  return {std::clamp(h, band_top, band_end), std::clamp(h, gap_lowest_row, gap_highest_row)};
}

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

  const Border border = border_at(frame_counter.load());
  draw_rotating_band(pictures.tile, band_top, border.band_split);
  draw_plane_band(pictures.sky, pictures.plane_map, border.band_split + 1, band_end);
  std::memset(back_buffer + (border.gap_row - 2) * frame_width, 0, gap_bytes);
  draw_overlays(pictures, t0);
  reveal_wipe(frame_counter.load());
}

void draw_overlays(const ScenePictures& pictures, int32_t scroll_tick) {
  if (pictures.font) draw_scroll_text(pictures.font, scroll_tick);
  if (pictures.logo) draw_logo_slices(pictures.logo);
}

SceneRows scene_rows(const ScenePictures& pictures, int32_t t) {
  SceneRows rows;
  const auto fill = [&rows](int32_t first, int32_t end, int32_t step = 1) {
    for (int32_t row = first; row < end; row += step) rows.filled.set(static_cast<size_t>(row));
  };
  fill(0, strip_rows);
  fill(band_end, band_end + strip_rows);
  const Border border = border_at(t);
  fill(band_top, border.band_split);
  // The plane band's phase at tick t: 0 before the first frame, flipped by each frame.
  fill(border.band_split + 1 + (t + 1) % 2, band_end, 2);
  fill(border.gap_row - 2, border.gap_row - 2 + gap_rows);
  if (t < reveal_ticks) fill(0, frame_height - t);

  if (pictures.font) {
    for (int32_t row = scroll_top_row; row < scroll_end_row; ++row)
      rows.drawn_over.set(static_cast<size_t>(row));
  }
  if (pictures.logo) {
    const int32_t logo_end = std::min(logo_lowest_top_row + pictures.logo->height, frame_height);
    for (int32_t row = 0; row < logo_end; ++row) rows.drawn_over.set(static_cast<size_t>(row));
  }
  return rows;
}

void reveal_wipe(int32_t t) {
  if (t >= reveal_ticks) return;
  // Rows 0 to 199 - t; a tick count below 0 blackens the whole frame rather than more.
  const int32_t black_rows = t < 0 ? frame_height : frame_height - t;
  std::memset(back_buffer, 0, static_cast<size_t>(black_rows) * frame_width);
}
