// The window's life: SDL video, opening and closing the window, and each observed refresh.
#include "host/native/window.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host/native/lost_display.h"
#include "host/native/sdl_video.h"
#include "host/native/remembered_state.h"
#include "host/native/viewer_actions.h"
#include "host/native/window_events.h"
#include "host/native/window_picture.h"
#include "host/native/window_state.h"
#include "pc/display_core.h"
#include "pc/exit_codes.h"
#include "pc/host.h"
#include "viewer/display_geometry.h"
#include "viewer/viewer_commands.h"

namespace {

// Where the window opens: at `place` when it lies on a display, else centred.
WindowPlace window_place(const std::optional<WindowPlace>& place) {
  std::vector<PixelRect> displays;
  for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index, &bounds) == 0)
      displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  if (place && window_place_on_a_display(*place, displays)) return *place;
  return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
}

// The window as the display options have it, with its presenter; false where either cannot
// be made (SDL_GetError says why). The presenter is made before the window shows, so that it
// hears of the window's first visibility from the window system.
bool make_window() {
  NativeWindow& display = native_window();
  const DisplayOptions& options = display_options();
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = options.window.value_or(default_window_size(usable.w, usable.h));
  const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const WindowPlace place = window_place(options.place);
  display.window.reset(
      SDL_CreateWindow("VANTRE DEMO", place.x, place.y, size.width, size.height, flags));
  if (display.window) display.presenter = Presenter::create(display.window.get());
  if (!display.presenter) display.window.reset();
  if (display.window) SDL_ShowWindow(display.window.get());
  return display.window != nullptr;
}

}  // namespace

void ready_window() {
  NativeWindow& display = native_window();
  if (display.window || !make_window()) return;
  // The window manager's answers to the opening (a fullscreen size, a place) are taken first,
  // so that the black goes into the surface that the first picture finds.
  SDL_PumpEvents();
  if (!draws_nowhere(SDL_GetCurrentVideoDriver())) display.presenter->show_black();
}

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
  if (!display.window && !make_window()) {
    std::printf("Cannot open the graphics window: %s\n", SDL_GetError());
    std::exit(no_display_exit_code);
  }
  const DisplayOptions& options = display_options();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing from before the mode set counts
  display.arrivals.emplace(display.window.get());
  SDL_StartTextInput();
  display.driver_shows = !draws_nowhere(SDL_GetCurrentVideoDriver());
  display.scaling = options.scaling;
  display.pacing.set_host_rate(host_refresh_hz());
  display.title_shown = "VANTRE DEMO";
  display.last_pointer_motion = machine_time_ns();
  display.pointer_visible = true;
  SDL_ShowCursor(SDL_ENABLE);
  note_window_geometry();
  run_viewer_command(ViewerCommand::set_volume, display.volume.percent());
  show_title_and_pointer(display.last_pointer_motion);
}

void host_display_close() {
  NativeWindow& display = native_window();
  finish_screenshots(machine_time_ns());
  if (display.window) {
    note_window_geometry();
    remember_window_state();
  }
  display.arrivals.reset();
  display.presenter.reset();
  display.window.reset();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void host_display_refresh(int64_t t) {
  take_window_events(t);
  keep_window_state_ready();
  if (display_paused()) hold_while_paused();
  show_title_and_pointer(t);
  present_picture(t);
}
