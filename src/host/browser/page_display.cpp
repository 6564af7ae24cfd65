// The display in a browser page: while mode 13h is on, the page shows its canvas instead of
// its text screen. Each refresh the program observes with a new picture, `screen` through the
// DAC is enlarged by the window's sharp scaling to the canvas's size in device pixels, so that
// the browser's compositor only copies it, and the page is handed the rows that changed.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/frame_size.h"
#include "pc/host.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"
#include "viewer/picture_scaling.h"

namespace {

// The largest canvas the picture is scaled to; past it the compositor enlarges the rest.
constexpr int widest_view = 4096;
constexpr int tallest_view = 3072;

int view_width = frame_width;  // the canvas, in device pixels
int view_height = frame_height;
std::vector<uint32_t> view;  // its pixels, red, green, blue, alpha bytes
SharpScaling sharp;
bool graphics_shown = false;

// The picture last shown: drawn again at a new size, and read by the page's test.
std::array<uint8_t, frame_size> shown_frame{};
std::array<uint32_t, dac_entries> shown_colours{};
std::array<uint32_t, frame_size> shown_rgba{};

// 0xRRGGBB as the canvas's bytes red, green, blue, alpha in memory.
uint32_t canvas_colour(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

EM_JS(void, page_show_graphics, (bool on), { Module.vantreHost.showGraphics(on); });
EM_JS(void, page_put_rows, (const uint32_t* pixels, int width, int height, int top, int bottom),
      { Module.vantreHost.putRows(pixels, width, height, top, bottom); });

// The picture shown scaled into `view`, and the rows written handed to the page; `changed`
// null for the whole picture.
void put_view(const ChangedRows* changed) {
  const size_t size = static_cast<size_t>(view_width) * static_cast<size_t>(view_height);
  if (view.size() != size) view.assign(size, 0);
  sharp.scale({shown_frame.data(), &shown_colours}, view_width, view_height, view.data(),
              view_width, changed);
  const std::vector<RowBand>& written = sharp.written();
  if (written.empty()) return;
  page_put_rows(view.data(), view_width, view_height, written.front().top,
                written.back().bottom);
}

}  // namespace

void host_display_open() {
  graphics_shown = true;
  page_show_graphics(true);
}

void host_display_close() {
  graphics_shown = false;
  page_show_graphics(false);
}

void host_display_refresh(int64_t) {
  if (!display_picture_changed()) return;
  ChangedRows changed{};
  const bool whole = display_take_picture(&changed);
  std::copy(screen, screen + frame_size, shown_frame.begin());
  const std::array<uint32_t, dac_entries> colours = shown_colour_table(vga_dac());
  std::transform(colours.begin(), colours.end(), shown_colours.begin(), canvas_colour);
  put_view(whole ? nullptr : &changed);
}

extern "C" {

// The canvas's size in device pixels, as the page lays it out (each side at least 1, at most
// the largest scaled to): the picture shown is drawn again at once at that size, also when no
// refresh follows (a captured frame, a pause).
EMSCRIPTEN_KEEPALIVE void vantre_view_size(int width, int height) {
  view_width = std::clamp(width, 1, widest_view);
  view_height = std::clamp(height, 1, tallest_view);
  if (graphics_shown) put_view(nullptr);
}

// The 320 x 200 picture last shown, red, green, blue, alpha bytes.
EMSCRIPTEN_KEEPALIVE const uint32_t* vantre_shown_pixels() {
  std::transform(shown_frame.begin(), shown_frame.end(), shown_rgba.begin(),
                 [](uint8_t index) { return shown_colours[index]; });
  return shown_rgba.data();
}
}
