// The display in a browser page: while mode 13h is on, the page shows its canvas instead of
// its text screen, and each refresh the program observes puts `screen` through the DAC on it.
#include <emscripten.h>

#include <array>

#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/host.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"

namespace {

std::array<uint8_t, frame_size * 4> rgba{};  // the canvas's pixels, red, green, blue, alpha

EM_JS(void, page_show_graphics, (bool on), { Module.vantreHost.showGraphics(on); });
EM_JS(void, page_put_picture, (const uint8_t* rgba), { Module.vantreHost.putPicture(rgba); });

}  // namespace

void host_display_open() { page_show_graphics(true); }

void host_display_close() { page_show_graphics(false); }

void host_display_refresh(int64_t) {
  if (!display_picture_changed()) return;
  display_take_picture(nullptr);
  const std::array<uint8_t, palette_bytes> colours = shown_dac(vga_dac());
  for (int i = 0; i < frame_size; ++i) {
    const uint8_t* rgb = &colours[screen[i] * 3];
    uint8_t* pixel = &rgba[i * 4];
    pixel[0] = rgb[0];
    pixel[1] = rgb[1];
    pixel[2] = rgb[2];
    pixel[3] = 255;
  }
  page_put_picture(rgba.data());
}
