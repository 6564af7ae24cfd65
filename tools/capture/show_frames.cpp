#include "show_frames.h"

#include "demo/demo_palette.h"
#include "fx/frame_counter.h"
#include "gfx/back_buffer.h"

namespace {

// What set_palette loads into the DAC for 8-bit levels.
std::array<uint8_t, 768> dac_levels(const std::array<uint8_t, 768>& palette) {
  std::array<uint8_t, 768> dac;
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  return dac;
}

}  // namespace

ShowFrames::ShowFrames(const ScenePictures& pictures, int64_t esc_frame)
    : pictures_(pictures),
      esc_frame_(esc_frame),
      dac_(dac_levels(demo_palette)) {
  start_scene();
}

void ShowFrames::advance_to(int64_t n) {
  while (current_ < n) {
    ++current_;
    if (esc_frame_ < 0 || current_ <= esc_frame_) {
      frame_counter.store(static_cast<int32_t>(current_));
      compose_frame(pictures_);
      continue;
    }
    // The fade's pass k lowers every 8-bit level above 0 by k, then loads the result.
    const int64_t pass = current_ - esc_frame_;
    std::array<uint8_t, 768> faded;
    for (size_t i = 0; i < faded.size(); ++i)
      faded[i] = static_cast<uint8_t>(demo_palette[i] > pass ? demo_palette[i] - pass : 0);
    dac_ = dac_levels(faded);
  }
}

const uint8_t* ShowFrames::pixels() const { return back_buffer; }
