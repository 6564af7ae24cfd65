#pragma once
// Which rows of a new picture differ from the one the window shows: pure, no host calls.
#include <array>
#include <cstdint>

#include "pc/frame_size.h"

using ChangedRows = std::array<bool, frame_height>;

class ShownPicture {
 public:
  // Compares `frame` (frame_size colour indices) and `dac` (768 levels) with the picture
  // shown and takes them as the picture shown. Returns false when nothing changed; else marks
  // the changed rows, and sets `whole` (every row marked) after a change of the DAC or after
  // invalidate().
  bool take(const uint8_t* frame, const uint8_t* dac, ChangedRows& rows, bool& whole);
  // The window lost what it showed (new, exposed, resized): the next picture is drawn whole.
  void invalidate() { stale_ = true; }

 private:
  std::array<uint8_t, frame_size> frame_{};
  std::array<uint8_t, 768> dac_{};
  bool stale_ = true;
};
