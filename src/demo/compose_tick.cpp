#include "demo/compose_tick.h"

#include <vector>

#include "fx/frame_counter.h"
#include "fx/plane_band.h"

namespace {

// What of a tick's drawing the frame asked for still shows.
enum class TickPart : uint8_t { nothing, overlays, all };

}  // namespace

void compose_frame_at(const ScenePictures& pictures, int32_t tick) {
  // Back from `tick`, the rows whose pixels the ticks seen so far do not settle. The reveal
  // fills every row at tick 0, so the walk ends there at the latest.
  std::bitset<frame_height> unsettled;
  unsettled.set();
  std::vector<TickPart> parts;  // parts[i] for tick `tick - i`
  int32_t first = tick;
  for (; first >= 0 && unsettled.any(); --first) {
    const SceneRows rows = scene_rows(pictures, first);
    TickPart part = TickPart::nothing;
    if ((rows.filled & unsettled).any()) {
      part = TickPart::all;
    } else if ((rows.drawn_over & unsettled).any()) {
      part = TickPart::overlays;
    }
    parts.push_back(part);
    unsettled &= ~rows.filled;
  }
  if (unsettled.any()) start_scene();  // rows no tick writes keep the start's black

  for (int32_t t = first + 1; t <= tick; ++t) {
    const TickPart part = parts[static_cast<size_t>(tick - t)];
    if (part == TickPart::nothing) continue;
    frame_counter.store(t);
    if (part == TickPart::all) {
      interlace_phase = t % 2;  // as the run has it before tick t
      compose_frame(pictures);
    } else {
      draw_overlays(pictures, t);
    }
  }
  frame_counter.store(tick);
  interlace_phase = (tick + 1) % 2;
}
