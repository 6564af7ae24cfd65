/*
 * Numbers each time's host refresh and refuses the number last granted.
 */
#include "viewer/present_pacing.h"

bool PresentPacing::may_present(int64_t t) {
  if (hz_ <= 0) return true;
  const int64_t refresh = t * hz_ / 1'000'000'000;
  if (refresh == last_refresh_) return false;
  last_refresh_ = refresh;
  return true;
}
