#include "pc/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "pc/dac.h"
#include "pc/display_geometry.h"
#include "pc/display_options.h"
#include "pc/key_queue.h"
#include "pc/machine.h"
#include "pc/machine_clock.h"
#include "pc/picture_change.h"
#include "pc/refresh_watch.h"
#include "pc/screen.h"
#include "pc/sdl_keys.h"
#include "pc/shown_colours.h"
#include "pc/sdl_video.h"

namespace {

constexpr const char* window_title = "VANTRE DEMO";
constexpr int default_width = 640;  // 320 x 200 shown at 4:3, as a VGA monitor showed it
constexpr int default_height = 480;

struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct Display {
  std::unique_ptr<SDL_Window, WindowCloser> window;
  std::unique_ptr<SDL_Surface, SurfaceFreer> staging;  // for window surfaces not 32-bit
  RefreshWatch refreshes;
  ShownPicture shown;                          // so that an unchanged picture is not drawn again
  const SDL_Surface* drawn_surface = nullptr;  // the surface it was drawn on
};

Display display;

uint32_t* pixel_row(SDL_Surface* surface, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

// The first of the surface columns that show screen column c (or the end, for c = 320).
int first_surface_column(int c, int picture_width) {
  return (c * picture_width + frame_width - 1) / frame_width;
}

// Draws `screen` through the DAC onto a 32-bit surface: the largest 4:3 picture that fits,
// centred on black, each screen pixel a block of whole surface pixels (nearest neighbour).
// A surface row that shows the same screen row as the one above it is a copy of it. Only the
// screen rows marked changed are drawn, and the black border only when `whole`.
void draw_picture(SDL_Surface* surface, bool whole, const ChangedRows& row_changed) {
  uint32_t colours[dac_entries];
  const std::array<uint8_t, palette_bytes> rgb = shown_dac(vga_dac());
  for (int i = 0; i < dac_entries; ++i) {
    colours[i] = SDL_MapRGB(surface->format, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
  const int width = surface->w;
  const int height = surface->h;
  const PixelRect picture = letterbox_4_3(width, height);
  const int picture_width = picture.width;
  const int picture_height = picture.height;
  const int left = picture.x;
  const int top = picture.y;

  // Surface column x shows screen column x * 320 / picture_width: screen column c covers
  // columns_of[c] surface columns.
  int columns_of[frame_width];
  for (int c = 0; c < frame_width; ++c) {
    columns_of[c] = first_surface_column(c + 1, picture_width) -
                    first_surface_column(c, picture_width);
  }

  int previous_source_row = -1;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixel_row(surface, y);
    const int dy = y - top;
    if (dy < 0 || dy >= picture_height) {
      if (whole) std::fill(row, row + width, black);
      continue;
    }
    const int source_row = dy * frame_height / picture_height;
    if (!row_changed[source_row]) continue;  // the surface still shows it
    if (source_row == previous_source_row) {
      std::memcpy(row, pixel_row(surface, y - 1), width * sizeof(uint32_t));
      continue;
    }
    previous_source_row = source_row;
    const uint8_t* source = screen + source_row * frame_width;
    uint32_t* pixel = std::fill_n(row, left, black);
    if (picture_width == 2 * frame_width) {  // the default window: two pixels a column
      for (int c = 0; c < frame_width; ++c, pixel += 2) pixel[0] = pixel[1] = colours[source[c]];
    } else {
      for (int c = 0; c < frame_width; ++c) {
        pixel = std::fill_n(pixel, columns_of[c], colours[source[c]]);
      }
    }
    std::fill(pixel, row + width, black);
  }
}

SDL_Surface* staging_surface(int width, int height) {
  SDL_Surface* staging = display.staging.get();
  if (!staging || staging->w != width || staging->h != height) {
    display.staging.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
  }
  return display.staging.get();
}

// Draws what changed since the last picture: every row after a change of the DAC or of the
// surface, else only the screen rows that differ from what the surface shows; nothing at all
// when nothing changed.
void present() {
  SDL_Window* window = display.window.get();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    target = staging_surface(surface->w, surface->h);
    if (!target) return;
  }
  if (target != display.drawn_surface) display.shown.invalidate();
  ChangedRows row_changed;
  bool whole = false;
  if (!display.shown.take(screen, vga_dac(), row_changed, whole)) return;
  display.drawn_surface = target;
  if (target == surface) {
    if (SDL_LockSurface(surface) != 0) return;
    draw_picture(surface, whole, row_changed);
    SDL_UnlockSurface(surface);
  } else {
    draw_picture(target, whole, row_changed);
    SDL_BlitSurface(target, nullptr, surface, nullptr);
  }
  SDL_UpdateWindowSurface(window);
}

void take_events() {
  const uint32_t window_id = SDL_GetWindowID(display.window.get());
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_id) {
      display.shown.invalidate();  // shown, exposed, resized...: draw it again
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) queue_key(key_code(HostKey::escape));
    } else if (event.type == SDL_KEYDOWN) {
      if (int code = key_code(host_key(event.key.keysym.sym))) queue_key(code);
    } else if (event.type == SDL_TEXTINPUT) {
      for (const char* c = event.text.text; *c; ++c) {
        if (int code = text_key_code(*c)) queue_key(code);
      }
    }
  }
}

bool window_shown_here() { return on_machine_thread() && display.window; }

}  // namespace

void display_require() {
  if (sdl_video_start()) return;
  std::printf(
      "No display to show the graphics on; set SDL_VIDEODRIVER=dummy to run without one.\n");
  std::exit(no_display_exit_code);
}

void display_open() {
  if (display.window) return;
  display_require();
  // The picture is scaled here already; on X11, SDL would otherwise put the window surface
  // through an OpenGL texture, which costs half a core where OpenGL is rendered in software.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  const DisplayOptions& options = display_options();
  const WindowSize size = options.window.value_or(WindowSize{default_width, default_height});
  const uint32_t flags =
      SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  display.window.reset(SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (!display.window) {
    std::printf("Cannot open the graphics window: %s\n", SDL_GetError());
    std::exit(no_display_exit_code);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing from before the window counts
  SDL_StartTextInput();
  display.refreshes.reset();
  display.shown.invalidate();
}

void display_close() {
  if (!display.window) return;
  display.window.reset();
  display.staging.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void display_observe() {
  if (!window_shown_here()) return;
  if (!display.refreshes.observe(machine_time_ns())) return;
  take_events();
  present();
}

int64_t display_next_observation() {
  if (!window_shown_here()) return std::numeric_limits<int64_t>::max();
  return display.refreshes.next_refresh();
}
