#pragma once
// Whether a picture differs from the one the window shows: pure, no host calls.
#include <array>
#include <cstdint>

#include "pc/frame_size.h"
#include "pc/hardware.h"

// Which screen rows a new picture changes.
using ChangedRows = std::array<bool, frame_height>;

class ShownPicture {
 public:
  // True when `frame` (frame_size colour indices) and `dac` (768 levels) differ from the
  // picture shown, or after invalidate().
  bool changed(const uint8_t* frame, const uint8_t* dac) const;
  // Takes them as the picture shown; with `rows`, marks there the rows that differ from the
  // picture shown before (every row after a change of the DAC or after invalidate()).
  void take(const uint8_t* frame, const uint8_t* dac, ChangedRows* rows = nullptr);
  // The window lost what it showed (new, exposed, resized, rescaled): the next picture is new.
  void invalidate() { stale_ = true; }
  // Whether invalidate() was called since the last take.
  bool stale() const { return stale_; }

 private:
  std::array<uint8_t, frame_size> frame_{};
  std::array<uint8_t, palette_bytes> dac_{};
  bool stale_ = true;
};
