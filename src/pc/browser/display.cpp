// The display in a browser page: while mode 13h is on, the page shows its canvas instead of
// its text screen, and each refresh the program observes puts `screen` through the DAC on it.
#include "pc/display.h"

#include <emscripten.h>

#include <array>
#include <limits>

#include "pc/dac.h"
#include "pc/machine_clock.h"
#include "pc/picture_change.h"
#include "pc/refresh_watch.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"

namespace {

struct Display {
  bool open = false;
  RefreshWatch refreshes;
  ShownPicture shown;
  std::array<uint8_t, frame_size * 4> rgba{};  // the canvas's pixels, red, green, blue, alpha
};

Display display;

EM_JS(void, page_show_graphics, (bool on), { Module.vantreHost.showGraphics(on); });
EM_JS(void, page_put_picture, (const uint8_t* rgba), { Module.vantreHost.putPicture(rgba); });

void present() {
  if (!display.shown.changed(screen, vga_dac())) return;
  display.shown.take(screen, vga_dac());
  const std::array<uint8_t, palette_bytes> colours = shown_dac(vga_dac());
  for (int i = 0; i < frame_size; ++i) {
    const uint8_t* rgb = &colours[screen[i] * 3];
    uint8_t* pixel = &display.rgba[i * 4];
    pixel[0] = rgb[0];
    pixel[1] = rgb[1];
    pixel[2] = rgb[2];
    pixel[3] = 255;
  }
  page_put_picture(display.rgba.data());
}

}  // namespace

// The page is always there to show the picture.
void display_require() {}

void display_open() {
  if (display.open) return;
  display.open = true;
  display.refreshes.reset();
  display.shown.invalidate();
  page_show_graphics(true);
}

void display_close() {
  if (!display.open) return;
  display.open = false;
  page_show_graphics(false);
}

void display_observe() {
  if (display.open && display.refreshes.observe(machine_time_ns())) present();
}

int64_t display_next_observation() {
  if (!display.open) return std::numeric_limits<int64_t>::max();
  return display.refreshes.next_refresh();
}
