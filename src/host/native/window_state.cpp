#include "host/native/window_state.h"

NativeWindow& native_window() {
  static NativeWindow window;
  return window;
}

bool window_fullscreen() {
  return (SDL_GetWindowFlags(native_window().window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int host_refresh_hz() {
  SDL_DisplayMode mode;
  return SDL_GetWindowDisplayMode(native_window().window.get(), &mode) == 0 ? mode.refresh_rate
                                                                             : 0;
}
