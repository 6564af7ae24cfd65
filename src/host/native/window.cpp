// The window's life: SDL video, opening and closing the window, and each observed refresh.
#include "host/native/window.h"

#include <cstdio>
#include <cstdlib>

#include "host/native/lost_display.h"
#include "host/native/sdl_video.h"
#include "host/native/window_events.h"
#include "host/native/window_picture.h"
#include "host/native/window_state.h"
#include "pc/display_core.h"
#include "pc/exit_codes.h"
#include "pc/host.h"
#include "viewer/display_geometry.h"

void display_require() {
  if (sdl_video_start()) {
    watch_for_lost_display();
    return;
  }
  std::printf(
      "No display to show the graphics on; set SDL_VIDEODRIVER=dummy to run without one.\n");
  std::exit(no_display_exit_code);
}

void host_display_open() {
  NativeWindow& display = native_window();
  display_require();
  const DisplayOptions& options = display_options();
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = options.window.value_or(default_window_size(usable.w, usable.h));
  const uint32_t flags =
      SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  display.window.reset(SDL_CreateWindow("VANTRE DEMO", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (display.window) display.presenter = Presenter::create(display.window.get());
  if (!display.presenter) {
    std::printf("Cannot open the graphics window: %s\n", SDL_GetError());
    display.window.reset();
    std::exit(no_display_exit_code);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing from before the window counts
  SDL_StartTextInput();
  display.driver_shows = !draws_nowhere(SDL_GetCurrentVideoDriver());
  display.scaling = options.scaling;
  display.pacing.set_host_rate(host_refresh_hz());
  display.title_shown = "VANTRE DEMO";
  display.last_pointer_motion = machine_time_ns();
  display.pointer_visible = true;
  SDL_ShowCursor(SDL_ENABLE);
  show_title_and_pointer(display.last_pointer_motion);
}

void host_display_close() {
  NativeWindow& display = native_window();
  display.presenter.reset();
  display.window.reset();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void host_display_refresh(int64_t t) {
  take_window_events(t);
  if (display_paused()) hold_while_paused();
  show_title_and_pointer(t);
  present_picture(t);
}
