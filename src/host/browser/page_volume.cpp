// The music's volume on the page, by the viewer's own rule (steps of 10%, a mute that keeps
// the level): page.js asks it at each volume key and remembers the level and the mute in the
// browser's storage, giving them back here when the page opens.
#include <emscripten.h>

#include <string>

#include "viewer/volume_setting.h"

namespace {

VolumeSetting volume;
std::string volume_text;

}  // namespace

extern "C" {

// What the page remembered: a level (clamped to 0..100) and a mute.
EMSCRIPTEN_KEEPALIVE void vantre_volume_restore(int level, int muted) {
  volume = VolumeSetting(level, muted != 0);
}

// A volume key: -1 down, +1 up, 0 mute and back. Returns what the music plays at, in percent.
EMSCRIPTEN_KEEPALIVE int vantre_volume_key(int step) {
  if (step < 0) {
    volume.step_down();
  } else if (step > 0) {
    volume.step_up();
  } else {
    volume.toggle_mute();
  }
  return volume.percent();
}

EMSCRIPTEN_KEEPALIVE int vantre_volume_percent() { return volume.percent(); }
EMSCRIPTEN_KEEPALIVE int vantre_volume_level() { return volume.level(); }
EMSCRIPTEN_KEEPALIVE int vantre_volume_muted() { return volume.muted() ? 1 : 0; }

// "volume 70%" or "muted", for the page's note.
EMSCRIPTEN_KEEPALIVE const char* vantre_volume_text() {
  volume_text = volume.text();
  return volume_text.c_str();
}
}
