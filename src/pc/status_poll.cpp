/*
 * Picks the raster time a status read answers for; end() stores the lag and value that the next
 * begin() works from.
 */
#include "pc/status_poll.h"

#include <algorithm>

#include "pc/raster.h"

StatusPoll::Read StatusPoll::begin(int64_t now) const {
  // With a lag of 5 ms and 2 ms since the last return, 3 ms are owed.
  const int64_t owed = std::max<int64_t>(0, lag_ - (now - returned_at_));
  const int64_t t = now - owed;
  if (vga_status_at(t) != previous_) return {t, false};
  return {vga_next_status_change(t), true};
}

uint8_t StatusPoll::end(const Read& read, int64_t returned_at) {
  returned_at_ = returned_at;
  lag_ = std::min(returned_at - read.shown_at, longest_status_lag_ns);
  previous_ = vga_status_at(read.shown_at);
  return static_cast<uint8_t>(previous_);
}
