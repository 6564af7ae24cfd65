#pragma once
// The frames a viewer sees, in order: composed tick after tick from a fresh start as the demo
// composes them, and in the show, after the frame of the Esc tick, that frame fading to black.
#include <array>
#include <cstdint>

#include "demo/compose_frame.h"

class ShowFrames {
 public:
  // Starts the scene afresh, before tick 0. `esc_frame` is the tick whose frame is the last
  // one composed, followed by the 256 refreshes of the fade; -1 for no Esc.
  ShowFrames(const ScenePictures& pictures, int64_t esc_frame);

  // Makes frame n current, composing every tick up to it in order; n never goes back.
  void advance_to(int64_t n);

  // The current frame: 64000 colour indices and the DAC's 768 6-bit levels.
  const uint8_t* pixels() const;
  const std::array<uint8_t, 768>& dac() const { return dac_; }

 private:
  ScenePictures pictures_;
  int64_t esc_frame_;
  int64_t current_ = -1;
  std::array<uint8_t, 768> dac_;
};
