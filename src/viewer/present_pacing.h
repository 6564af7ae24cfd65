#pragma once
// How often the window presents, on explicit machine times (ns): at most once per refresh of
// the host's display, so that a present that waits for the host's vertical blank never holds
// the show up. The show runs on the VGA's 70.086 Hz whatever the host: on a 60 Hz display six
// of every seven new pictures are presented, evenly spread; at 70.086 Hz and above, every one.
#include <cstdint>

class PresentPacing {
 public:
  // The host display's refresh rate in Hz; 0 where unknown, which sets no limit.
  void set_host_rate(int hz) { hz_ = hz; }
  // True when a present at time t falls in a later refresh of the host than the last one; it
  // then counts as presented.
  bool may_present(int64_t t);

 private:
  int hz_ = 0;
  int64_t last_refresh_ = -1;
};
