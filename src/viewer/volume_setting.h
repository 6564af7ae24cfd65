#pragma once
// The music's volume as the viewer sets it: 0 to 100% in steps of 10, and a mute that keeps
// the level for when it is undone. Pure, no host calls.
#include <string>

class VolumeSetting {
 public:
  VolumeSetting() = default;
  // `level` is clamped to 0..100%.
  VolumeSetting(int level, bool muted);
  void toggle_mute() { muted_ = !muted_; }
  // A step down or up, clamped to 0..100%; either undoes a mute.
  void step_down();
  void step_up();
  // What the sound system mixes at, in percent.
  int percent() const { return muted_ ? 0 : level_; }
  // The level a mute keeps, and the mute.
  int level() const { return level_; }
  bool muted() const { return muted_; }
  // "muted" or "volume 70%".
  std::string text() const;

 private:
  int level_ = 100;
  bool muted_ = false;
};
