#include "host/native/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* invisible_drivers[] = {"offscreen", "dummy", "evdev"};

// libwayland finds its socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path;
// without either it cannot connect and says so on stderr, so the driver is not tried.
bool wayland_reachable() {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  return std::getenv("XDG_RUNTIME_DIR") || (socket && socket[0] == '/');
}

bool start_driver(const char* driver) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool draws_nowhere(const char* driver) {
  for (const char* invisible : invisible_drivers) {
    if (std::strcmp(driver, invisible) == 0) return true;
  }
  return false;
}

bool sdl_video_start() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // SDL's hints are a list without a lock that the threads SDL starts read (its audio thread,
  // for its priority, as it starts): every hint the program gives is set here, before them.
  // Ctrl-C and kill keep their ordinary meaning instead of becoming SDL quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A window's surface goes straight to the window, not through an OpenGL texture again; the
  // renderer's path never asks for the surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (draws_nowhere(driver)) continue;
    if (std::strcmp(driver, "wayland") == 0 && !wayland_reachable()) continue;
    if (start_driver(driver)) return true;
  }
  return false;
}
