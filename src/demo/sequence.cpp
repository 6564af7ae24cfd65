// The entry point: start-up in text mode, the graphics and the frame loop, and the shutdown.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/compose_frame.h"
#include "demo/data_checks.h"
#include "demo/demo_palette.h"
#include "demo/sequence.h"
#include "fx/band_textures.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/bmp.h"
#include "gfx/video.h"
#include "pc/console.h"
#include "pc/vga.h"

namespace {

Image font_image;
Image top_image;
Image logo_image;
bool running;

struct PictureLoad {
  const char* path;
  Image* image;
  PictureLimits limits;
};

// In the order they are read; the limits are what the routine that draws each one reads.
const PictureLoad pictures[] = {
    {"font3.bmp", &font_image,
     {256, 256, 128, no_size_limit, "the scroll text needs it 256 wide and at least 128 tall"}},
    {"top.bmp", &top_image, any_size},
    {"logo.bmp", &logo_image,
     {297, no_size_limit, 1, 193, "the logo slices need at least 297 wide and at most 193 tall"}},
    {"tile.bmp", &tile_image,
     {64, no_size_limit, 64, no_size_limit, "the tile band needs at least 64x64"}},
    {"skytile.bmp", &sky_image, {256, 256, 256, 256, "the plane band needs exactly 256x256"}},
};

void run_frame_loop() {
  running = true;
  do {
    compose_frame();
    wait_frame();
    std::memcpy(screen, back_buffer, sizeof back_buffer);
    if (console_key_waiting() && console_read_key() == esc_key) running = false;
  } while (running);
}

}  // namespace

int demo_main(int argc, char** /*argv*/) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("VANTRE DEMO\n");
  build_sine_table();
  for (const PictureLoad& picture : pictures) {
    load_bmp(picture.path, picture.image);
    require_picture_size(picture.path, *picture.image, picture.limits);
  }
  set_scene_pictures(&font_image, &logo_image);
  plane_map = load_plane_map("pisara.dat");
  setup_sound(argc);

  set_video_mode(graphics_mode);
  std::memset(back_buffer, 0, sizeof back_buffer);
  std::memset(screen, 0, sizeof screen);
  start_music("people2.xm");
  set_video_mode(graphics_mode);
  set_palette(demo_palette.data());
  run_frame_loop();

  stop_sound();
  fade_out(demo_palette.data());
  std::free(top_image.pixels);
  std::free(logo_image.pixels);
  std::free(tile_image.pixels);
  set_video_mode(text_mode);
  return std::printf("%s\n", farewell_line);
}
