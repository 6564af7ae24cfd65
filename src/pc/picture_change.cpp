#include "pc/picture_change.h"

#include <cstring>

bool ShownPicture::changed(const uint8_t* frame, const uint8_t* dac) const {
  return stale_ || std::memcmp(frame_.data(), frame, frame_.size()) != 0 ||
         std::memcmp(dac_.data(), dac, dac_.size()) != 0;
}

void ShownPicture::take(const uint8_t* frame, const uint8_t* dac) {
  stale_ = false;
  std::memcpy(frame_.data(), frame, frame_.size());
  std::memcpy(dac_.data(), dac, dac_.size());
}
