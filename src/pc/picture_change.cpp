/*
 * Keeps a copy of the last frame and DAC taken and compares new ones with it byte by byte.
 */
#include "pc/picture_change.h"

#include <cstring>

bool ShownPicture::changed(const uint8_t* frame, const uint8_t* dac) const {
  return stale_ || std::memcmp(frame_.data(), frame, frame_.size()) != 0 ||
         std::memcmp(dac_.data(), dac, dac_.size()) != 0;
}

void ShownPicture::take(const uint8_t* frame, const uint8_t* dac, ChangedRows* rows) {
  // Compares before the copies below overwrite the old picture; a DAC change marks all rows, since
  // any index may show another colour.
  if (rows) {
    const bool whole = stale_ || std::memcmp(dac_.data(), dac, dac_.size()) != 0;
    for (int r = 0; r < frame_height; ++r) {
      const size_t offset = static_cast<size_t>(r) * frame_width;
      (*rows)[static_cast<size_t>(r)] =
          whole || std::memcmp(frame_.data() + offset, frame + offset, frame_width) != 0;
    }
  }
  stale_ = false;
  std::memcpy(frame_.data(), frame, frame_.size());
  std::memcpy(dac_.data(), dac, dac_.size());
}
