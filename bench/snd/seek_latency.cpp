// Seeking's cost in the window, with the show's module on the real sound system (SDL's disk
// audio driver at real time into /dev/null) and the dummy video driver: the time from a seek
// key to the moment its frame is on screen and its music is the player's next buffer, over
// seeks across the song's two passes, and the heap that seeking keeps (its points).
//   seek_latency DATA_DIR
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "demo/show_data.h"
#include "fx/sine_table.h"
#include "gfx/video.h"
#include "pc/console.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/raster.h"
#include "snd/snd.h"
#include "support/typed_key.h"

namespace {

void no_tick() {}

size_t heap_in_use() { return mallinfo2().uordblks; }

// The milliseconds from `key` to the end of the observation that carried it out.
double timed_seek(SDL_Keycode key) {
  machine_sleep_until(vga_frame_start(vga_raster_at(machine_time_ns()).frame + 1));
  const auto start = std::chrono::steady_clock::now();
  type_key(key);
  console_key_waiting();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seek_latency DATA_DIR\n");
    return 2;
  }
  const std::string data = argv[1];
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "23", 1);  // a 1024-frame buffer at 44.1 kHz: real time
  pc_boot();
  build_sine_table();
  load_show_data(data);
  set_video_mode(0x13);
  if (!snd_startup() || !snd_detect() || !snd_init()) return 1;
  SndModule* music = snd_load_module((data + "/people2.xm").c_str());
  if (!music) return 1;
  const size_t heap_before = heap_in_use();
  if (!snd_play_module(music, 1) || !snd_set_timer_callbacks(70086, 0, no_tick, nullptr, nullptr)) return 1;

  // Across the song: up by minutes to its second pass, back by 5 s steps, down, and again.
  std::vector<SDL_Keycode> keys;
  for (int round = 0; round < 3; ++round) {
    keys.push_back(SDLK_HOME);
    for (int i = 0; i < 4; ++i) keys.push_back(SDLK_PAGEUP);
    for (int i = 0; i < 6; ++i) keys.push_back(SDLK_LEFT);
    for (int i = 0; i < 3; ++i) keys.push_back(SDLK_PAGEDOWN);
    for (int i = 0; i < 6; ++i) keys.push_back(SDLK_RIGHT);
    keys.push_back(SDLK_UP);
  }
  std::vector<double> times;
  size_t heap_most = 0;
  for (SDL_Keycode key : keys) {
    times.push_back(timed_seek(key));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the show plays on a while
    heap_most = std::max(heap_most, heap_in_use());
  }
  std::sort(times.begin(), times.end());
  std::printf("seeks: %zu; key to frame and music: median %.1f ms, worst %.1f ms\n", times.size(),
              times[times.size() / 2], times.back());
  std::printf("heap kept by the play and its seek points: %.1f MB at most\n",
              static_cast<double>(heap_most - heap_before) / 1e6);
  snd_free_module(music);
  snd_close();
  set_video_mode(0x03);
  return 0;
}
