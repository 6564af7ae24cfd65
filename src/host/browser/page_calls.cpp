// What the page asks of the program besides the show: the tick count, the frame of any tick
// composed as vantre-capture composes it, shown on the canvas, and the keys for its help.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "demo/compose_frame.h"
#include "demo/demo_palette.h"
#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/video.h"
#include "pc/hardware.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "viewer/key_help.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int32_t vantre_ticks() { return frame_counter.load(); }

// The latest tick the page composes: each frame rests on the frames before it, all of them
// composed from a fresh start, and this many are composed well within a second.
constexpr int32_t latest_capture_tick = 10000;

EMSCRIPTEN_KEEPALIVE int32_t vantre_latest_capture_tick() { return latest_capture_tick; }

// Composes the frames of ticks 0 to `tick` from a fresh start, copies the last to the screen
// in mode 13h with the demo palette, and returns after the display has shown it. A tick beyond
// latest_capture_tick composes nothing and returns 0; else 1.
EMSCRIPTEN_KEEPALIVE int32_t vantre_capture(int32_t tick) {
  if (tick < 0 || tick > latest_capture_tick) return 0;
  pc_boot();
  build_sine_table();
  const ScenePictures pictures = load_show_data();
  set_video_mode(graphics_mode);
  set_palette(demo_palette.data());
  start_scene();
  for (int32_t t = 0; t <= tick; ++t) {
    frame_counter.store(t);
    compose_frame(pictures);
  }
  std::memcpy(screen, back_buffer, sizeof back_buffer);
  wait_retrace();
  wait_retrace();
  return 1;
}

// The keys the page takes, one "KEYS\tDOES" line each.
EMSCRIPTEN_KEEPALIVE const char* vantre_key_help() {
  static const std::string list = [] {
    std::string text;
    for (const KeyHelp& key : key_help) {
      if (key.page_keys) text += std::string(key.page_keys) + "\t" + key.does + "\n";
    }
    return text;
  }();
  return list.c_str();
}
}
