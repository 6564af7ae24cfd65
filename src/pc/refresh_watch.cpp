/*
 * Compares frame numbers, so refreshes missed between two observations count as one; after reset()
 * the next is frame 0.
 */
#include "pc/refresh_watch.h"

#include "pc/raster.h"

bool RefreshWatch::observe(int64_t t) {
  const int64_t frame = vga_raster_at(t).frame;
  if (frame == observed_frame_) return false;
  observed_frame_ = frame;
  return true;
}

int64_t RefreshWatch::next_refresh() const { return vga_frame_start(observed_frame_ + 1); }
