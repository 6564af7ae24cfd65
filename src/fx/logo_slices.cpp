/*
 * Places all six slices from one reading of the clock, so they share a tick even if the timer runs
 * meanwhile.
 */
#include "fx/logo_slices.h"

#include "fx/cache_fill.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/blit.h"

void draw_logo_slices(const Image* logo) {
  if (logo->pixels && logo->width > 0 && logo->height > 0)
    bring_into_cache(logo->pixels, int64_t{logo->width} * logo->height);
  const int32_t t = frame_counter.load();
  for (int32_t i = 5; i >= 0; --i) {
    // Table indices wrap like 32-bit registers do; both motions advance 4 entries a frame.
    const int32_t bounce = sine_lookup(static_cast<int32_t>(4 * (400 * i + int64_t{t})));
    // A bounce of -126 gives -14 >> 5 = -1, hence the clamp.
    int32_t y = (bounce + 112) >> 5;
    if (y < 0) y = 0;
    const int32_t sway = sine_lookup(static_cast<int32_t>(4 * (300 * i + 512 + int64_t{t}))) >> 6;
    // The 8 columns of overlap per slice keep a sway of -2 to 1 from opening gaps.
    const int32_t x = logo_slice_bounds[i] + 25 - 8 * i + sway;
    blit_columns_masked(logo, x, y, logo_slice_bounds[i],
                        logo_slice_bounds[i + 1] - logo_slice_bounds[i]);
  }
}
