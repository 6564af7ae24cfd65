#include "demo/sound.h"

#include <cstdio>
#include <cstdlib>

#include "demo/fatal.h"
#include "demo/frame_clock.h"
#include "pc/console.h"
#include "pc/exit_codes.h"
#include "pc/hardware.h"
#include "snd/snd.h"

namespace {

constexpr uint32_t default_refresh_rate = 70000;  // milli-Hz

uint32_t refresh_rate;  // milli-Hz, the tick rate of frame_counter
SndModule* music_module;
int32_t music_handle;

}  // namespace

void setup_sound(int32_t argument_count) {
  snd_startup();
  if (argument_count > 1 || !snd_detect()) {
    if (!snd_setup_screen()) {
      if (snd_last_error() != 0) sound_fatal();
      std::printf("EXITED!\n");
      std::exit(viewer_left_exit_code);
    }
  }
  refresh_rate = snd_refresh_rate();
  if (refresh_rate == 0) {
    std::printf("Couldn't read refresh rate. Defaulting to 70 Hz.\n");
    std::printf("Press RETURN to continue.\n");
    // Any key but Esc goes on, not only Return, as the original does.
    if (console_read_key() == esc_key) std::exit(viewer_left_exit_code);
    refresh_rate = default_refresh_rate;
  }
  if (!snd_init()) sound_fatal();
}

void start_music(const char* file_name) {
  // Without the module playing and the callbacks installed the frame clock never advances,
  // so each of these is a fatal sound error.
  music_module = snd_load_module(file_name);
  if (!music_module) sound_fatal();
  music_handle = snd_play_module(music_module, 1);
  if (music_handle == 0) sound_fatal();
  if (!snd_set_timer_callbacks(refresh_rate, 0, count_frame, frame_idle, nullptr)) sound_fatal();
}

// A failure here goes straight to text mode, skipping the fade, as the original does.
void stop_sound() {
  if (!snd_stop_module(music_handle)) sound_fatal();
  if (!snd_free_module(music_module)) sound_fatal();
  if (!snd_close()) sound_fatal();
}
