#include "demo/sequence.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/compose_frame.h"
#include "demo/demo_palette.h"
#include "demo/frame_clock.h"
#include "demo/show_data.h"
#include "demo/sound.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/video.h"
#include "pc/console.h"
#include "pc/hardware.h"
#include "pc/screen.h"

namespace {

bool running;

void run_frame_loop(const ScenePictures& pictures) {
  running = true;
  do {
    compose_frame(pictures);
    wait_frame();
    std::memcpy(screen, back_buffer, sizeof back_buffer);
    // One key a turn, tested at its end, as the original does: the Esc turn is still shown.
    if (console_key_waiting() && console_read_key() == esc_key) running = false;
  } while (running);
}

}  // namespace

int demo_main(int argc, char** /*argv*/) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("VANTRE DEMO\n");
  build_sine_table();
  const ScenePictures pictures = load_show_data();
  setup_sound(argc);

  set_video_mode(graphics_mode);
  std::memset(back_buffer, 0, sizeof back_buffer);
  std::memset(screen, 0, sizeof screen);  // cleared after the mode set, as the original does
  start_music("people2.xm");
  set_video_mode(graphics_mode);  // set a second time, as the original does
  set_palette(demo_palette.data());
  run_frame_loop(pictures);

  stop_sound();
  fade_out(demo_palette.data());
  // Three of the five pictures are released, as the original does; the rest end with the run.
  std::free(top_image.pixels);
  std::free(logo_image.pixels);
  std::free(tile_image.pixels);
  set_video_mode(text_mode);
  // The exit code is what printing the line wrote (79), as the original's is.
  return std::printf("%s\n", farewell_line);
}
