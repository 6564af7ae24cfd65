#pragma once
// The display's redraw decision on the raster clock, driven by explicit machine times: the
// display shows a new picture once per refresh the program observes.
#include <cstdint>

class RefreshWatch {
 public:
  // True when the refresh under way at machine time t has not been observed yet; it counts
  // as observed from then on.
  bool observe(int64_t t);
  // When the refresh after the one last observed begins.
  int64_t next_refresh() const;
  // Forgets what was observed: the next observation is always a new refresh.
  void reset() { observed_frame_ = -1; }

 private:
  int64_t observed_frame_ = -1;
};
