#include "host/native/window_state.h"

NativeWindow& native_window() {
  static NativeWindow window;
  return window;
}

bool window_fullscreen() {
  return (SDL_GetWindowFlags(native_window().window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void note_window_geometry() {
  NativeWindow& display = native_window();
  display.fullscreen = window_fullscreen();
  if (display.fullscreen) return;
  WindowSize size;
  WindowPlace place;
  SDL_GetWindowSize(display.window.get(), &size.width, &size.height);
  SDL_GetWindowPosition(display.window.get(), &place.x, &place.y);
  // The position is the picture's, inside the window manager's frame; a window opened at a
  // place has its frame there, so the frame's corner is what comes back the same next time.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(display.window.get(), &top, &left, nullptr, nullptr) == 0) {
    place.x -= left;
    place.y -= top;
  }
  display.windowed_size = size;
  display.windowed_place = place;
}

int host_refresh_hz() {
  SDL_DisplayMode mode;
  return SDL_GetWindowDisplayMode(native_window().window.get(), &mode) == 0 ? mode.refresh_rate
                                                                             : 0;
}
