/*
 * Moves the level by tens within 0 to 100 and keeps the mute as a separate flag.
 */
#include "viewer/volume_setting.h"

#include <algorithm>

namespace {
constexpr int step = 10;
}

VolumeSetting::VolumeSetting(int level, bool muted)
    : level_(std::clamp(level, 0, 100)), muted_(muted) {}

void VolumeSetting::step_down() {
  muted_ = false;
  level_ = std::max(0, level_ - step);
}

void VolumeSetting::step_up() {
  // From a muted 95, a step up gives an unmuted 100.
  muted_ = false;
  level_ = std::min(100, level_ + step);
}

std::string VolumeSetting::text() const {
  return muted_ ? "muted" : "volume " + std::to_string(level_) + "%";
}
