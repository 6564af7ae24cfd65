/*
 * Finds the output frames of a time span by rounding both its ends up.
 */
#include "timeline.h"

namespace {

int64_t ceil_div(int64_t a, int64_t b) { return (a + b - 1) / b; }

}  // namespace

Timeline make_timeline(int64_t begin, int64_t end, int64_t frame_units) {
  return {frame_units, ceil_div(begin, frame_units), ceil_div(end, frame_units)};
}
