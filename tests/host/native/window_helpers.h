#pragma once
// What the window tests share: the machine's window, a pixel of its surface, and the next
// refresh observed.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "gfx/video.h"
#include "pc/host.h"
#include "pc/raster.h"

inline SDL_Window* machine_window() {
  for (uint32_t id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

using Rgb = std::array<int, 3>;

inline Rgb window_pixel(int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(machine_window());
  uint32_t pixel;
  std::memcpy(&pixel, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  uint8_t r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return {r, g, b};
}

// Sleeps into the next refresh, then polls the status port: the first read observes it. (A
// loop of polls alone may run on the time a late wake-up left it behind, and so observe none.)
inline void show_next_refresh() {
  machine_sleep_until(vga_frame_start(vga_raster_at(machine_time_ns()).frame + 1));
  wait_retrace();
}
