/*
 * Turns a seek action into a tick and a tick into readable text, in whole-number arithmetic with
 * the rate in thousandths of a hertz.
 */
#include "viewer/seek_target.h"

#include <algorithm>
#include <cstdio>

namespace {

// The ticks of `seconds` at `rate` milli-Hz, rounded to the nearest.
int64_t ticks_of(int64_t seconds, int64_t rate) { return (seconds * rate + 500) / 1000; }

}  // namespace

std::optional<int64_t> seek_target(ViewerAction action, int64_t shown, int64_t rate) {
  using A = ViewerAction;
  int64_t target;
  switch (action) {
    // At 70000 milli-Hz, 5 s is (350000 + 500) / 1000 = 350 ticks.
    case A::seek_back: target = shown - ticks_of(5, rate); break;
    case A::seek_ahead: target = shown + ticks_of(5, rate); break;
    case A::seek_far_back: target = shown - ticks_of(60, rate); break;
    case A::seek_far_ahead: target = shown + ticks_of(60, rate); break;
    case A::seek_first_tick: target = 0; break;
    case A::step_ahead: target = shown + 1; break;
    case A::step_back: target = shown - 1; break;
    default: return std::nullopt;
  }
  // Going back 350 ticks from tick 100 gives -250, which becomes 0; the end of the show is not
  // checked here.
  return std::max<int64_t>(target, 0);
}

std::string seek_place(int64_t tick, int64_t rate) {
  // Rounds down: tick 4556 at 70000 gives 65 s, shown as 1:05.
  const int64_t seconds = tick * 1000 / rate;
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld tick %lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60), static_cast<long long>(tick));
  return text;
}
