#include "demo/compose_tick.h"

#include <cstring>
#include <vector>

#include "fx/frame_counter.h"
#include "fx/plane_band.h"
#include "gfx/back_buffer.h"

namespace {

// At first a frame is kept every 1024 ticks (14.6 s): a call composes at most 1023 frames. Past
// max_kept frames every second one goes and the spacing doubles, so that a long run keeps at
// most max_kept * 64000 bytes.
constexpr int32_t first_spacing = 1024;
constexpr size_t max_kept = 128;

struct KeptFrame {
  int32_t tick;
  int32_t interlace_phase;  // as composing `tick` left it
  std::vector<uint8_t> pixels;
};

std::vector<KeptFrame> kept;  // by tick, ascending; the first is tick 0
int32_t spacing = first_spacing;

void keep_frame(int32_t tick) {
  if (tick % spacing != 0 || (!kept.empty() && kept.back().tick >= tick)) return;
  if (kept.size() == max_kept) {
    std::vector<KeptFrame> thinned;
    for (KeptFrame& frame : kept) {
      if (frame.tick % (2 * spacing) == 0) thinned.push_back(std::move(frame));
    }
    kept = std::move(thinned);
    spacing *= 2;
    if (tick % spacing != 0) return;
  }
  kept.push_back({tick, interlace_phase, {back_buffer, back_buffer + sizeof back_buffer}});
}

}  // namespace

void compose_frame_at(const ScenePictures& pictures, int32_t tick) {
  const KeptFrame* from = nullptr;
  for (const KeptFrame& frame : kept) {
    if (frame.tick <= tick) from = &frame;
  }
  int32_t next = 0;
  if (from) {
    std::memcpy(back_buffer, from->pixels.data(), sizeof back_buffer);
    interlace_phase = from->interlace_phase;
    next = from->tick + 1;
  } else {
    start_scene();
  }
  for (int32_t t = next; t <= tick; ++t) {
    frame_counter.store(t);
    compose_frame(pictures);
    keep_frame(t);
  }
  frame_counter.store(tick);
}

int64_t kept_frames_bytes() {
  return static_cast<int64_t>(kept.size()) * static_cast<int64_t>(sizeof back_buffer);
}
