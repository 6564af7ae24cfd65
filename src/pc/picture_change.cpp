#include "pc/picture_change.h"

#include <cstring>

bool ShownPicture::take(const uint8_t* frame, const uint8_t* dac, ChangedRows& rows,
                        bool& whole) {
  whole = stale_ || std::memcmp(dac_.data(), dac, dac_.size()) != 0;
  bool any_changed = whole;
  for (int r = 0; r < frame_height; ++r) {
    const size_t offset = static_cast<size_t>(r) * frame_width;
    rows[r] = whole || std::memcmp(frame_.data() + offset, frame + offset, frame_width) != 0;
    any_changed = any_changed || rows[r];
  }
  if (!any_changed) return false;
  stale_ = false;
  std::memcpy(frame_.data(), frame, frame_.size());
  std::memcpy(dac_.data(), dac, dac_.size());
  return true;
}
