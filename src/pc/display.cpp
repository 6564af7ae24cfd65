#include "pc/display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include "pc/dac.h"
#include "pc/display_geometry.h"
#include "pc/display_options.h"
#include "pc/hardware.h"
#include "pc/key_queue.h"
#include "pc/lost_display.h"
#include "pc/machine.h"
#include "pc/machine_clock.h"
#include "pc/picture_change.h"
#include "pc/present_pacing.h"
#include "pc/refresh_watch.h"
#include "pc/screen.h"
#include "pc/screenshot.h"
#include "pc/sdl_keys.h"
#include "pc/sdl_presenter.h"
#include "pc/sdl_video.h"
#include "pc/shown_colours.h"
#include "pc/viewer_commands.h"
#include "pc/viewer_timing.h"
#include "pc/volume_setting.h"

namespace {

struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct Display {
  std::unique_ptr<SDL_Window, WindowCloser> window;
  std::unique_ptr<SdlPresenter> presenter;
  RefreshWatch refreshes;
  ShownPicture shown;  // so that an unchanged picture is not drawn again
  PresentPacing pacing;
  ScalingMode scaling = ScalingMode::sharp;
  bool paused = false;
  bool drop_text = false;  // the text of a key that was a viewer's command
  WindowTitle title;
  std::string title_shown;
  int64_t last_pointer_motion = 0;
  bool pointer_visible = true;
};

Display display;
VolumeSetting volume;  // kept from one window to the next

bool fullscreen() {
  return (SDL_GetWindowFlags(display.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The title and the pointer as they should be at machine time t.
void show_title_and_pointer(int64_t t) {
  const std::string title = display.title.at(t, display.paused);
  if (title != display.title_shown) {
    SDL_SetWindowTitle(display.window.get(), title.c_str());
    display.title_shown = title;
  }
  const bool visible = pointer_shown(fullscreen(), display.last_pointer_motion, t);
  if (visible != display.pointer_visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    display.pointer_visible = visible;
  }
}

// The host display's refresh rate, 0 where unknown.
int host_refresh_hz() {
  SDL_DisplayMode mode;
  return SDL_GetWindowDisplayMode(display.window.get(), &mode) == 0 ? mode.refresh_rate : 0;
}

// Shows `screen` through the DAC at machine time t, unless that is the picture shown already
// or the host's display has had its picture for this refresh.
void present(int64_t t) {
  if (!display.shown.changed(screen, vga_dac()) || !display.pacing.may_present(t)) return;
  const bool whole = display.shown.stale();
  ChangedRows rows;
  display.shown.take(screen, vga_dac(), &rows);
  const std::array<uint32_t, dac_entries> colours = shown_colour_table(vga_dac());
  display.presenter->show({screen, &colours}, display.scaling, display_options().aspect,
                          whole ? nullptr : &rows);
}

void take_screenshot(int64_t t) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const ScreenshotNames names =
      screenshot_names(local, run_viewer_command(ViewerCommand::shown_tick));
  const std::string failure =
      write_screenshot(screenshot_folder(display_options().shots_folder,
                                         std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME")),
                       names, screen, vga_dac());
  // The console prints only in text mode: the title says how it went.
  display.title.note(failure.empty() ? names.exact : "no screenshot: " + failure, t);
}

void set_volume(int64_t t) {
  run_viewer_command(ViewerCommand::set_volume, volume.percent());
  display.title.note(volume.text(), t);
}

void next_scaling(int64_t t) {
  display.scaling = next_scaling_mode(display.scaling);
  display.shown.invalidate();
  display.title.note(std::string("scaling ") + scaling_mode_name(display.scaling), t);
}

void act(ViewerAction action, int64_t t) {
  switch (action) {
    case ViewerAction::toggle_fullscreen:
      SDL_SetWindowFullscreen(display.window.get(),
                              fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      display.shown.invalidate();
      break;
    case ViewerAction::cycle_scaling: next_scaling(t); break;
    case ViewerAction::screenshot: take_screenshot(t); break;
    case ViewerAction::toggle_pause: display.paused = !display.paused; break;
    case ViewerAction::toggle_mute: volume.toggle_mute(); set_volume(t); break;
    case ViewerAction::volume_down: volume.step_down(); set_volume(t); break;
    case ViewerAction::volume_up: volume.step_up(); set_volume(t); break;
    case ViewerAction::none: break;
  }
}

// While paused, Esc and closing the window go on with the show, so that it can end.
void queue_code(int code) {
  if (display.paused && code != esc_key) return;
  if (code == esc_key) display.paused = false;
  queue_key(code);
}

void take_event(const SDL_Event& event, int64_t t) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.windowID != SDL_GetWindowID(display.window.get())) break;
      display.shown.invalidate();  // shown, exposed, resized, moved...: draw it again
      display.pacing.set_host_rate(host_refresh_hz());
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) queue_code(esc_key);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: display.shown.invalidate(); break;
    case SDL_MOUSEMOTION: display.last_pointer_motion = t; break;
    case SDL_KEYDOWN: {
      const KeyMeaning meaning = key_meaning(key_press(event.key.keysym));
      display.drop_text = meaning.action != ViewerAction::none;
      if (meaning.code) queue_code(meaning.code);
      act(meaning.action, t);
      break;
    }
    case SDL_TEXTINPUT:
      if (display.drop_text) break;
      for (const char* c = event.text.text; *c; ++c) {
        if (int code = text_key_code(*c)) queue_code(code);
      }
      break;
    default: break;
  }
}

// Takes the window's events until there are none, or until a pause begins: the events after
// the pause key are the pause's.
void take_events(int64_t t) {
  SDL_Event event;
  while (!display.paused && SDL_PollEvent(&event)) take_event(event, t);
}

// Holds the show while paused: the sound system's timer and the module stop where they are,
// the picture stays, and the window still takes its keys, until the pause ends.
void hold_while_paused() {
  run_viewer_command(ViewerCommand::pause);
  while (display.paused) {
    const int64_t t = machine_time_ns();
    show_title_and_pointer(t);
    present(t);
    // Wakes at the next event, or when the title's note or the pointer is due to change.
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    take_event(event, machine_time_ns());
    while (display.paused && SDL_PollEvent(&event)) take_event(event, machine_time_ns());
  }
  run_viewer_command(ViewerCommand::resume);
  show_title_and_pointer(machine_time_ns());
}

bool window_shown_here() { return on_machine_thread() && display.window; }

}  // namespace

void display_require() {
  if (sdl_video_start()) {
    watch_for_lost_display();
    return;
  }
  std::printf(
      "No display to show the graphics on; set SDL_VIDEODRIVER=dummy to run without one.\n");
  std::exit(no_display_exit_code);
}

void display_open() {
  if (display.window) return;
  display_require();
  const DisplayOptions& options = display_options();
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = options.window.value_or(default_window_size(usable.w, usable.h));
  const uint32_t flags =
      SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  display.window.reset(SDL_CreateWindow("VANTRE DEMO", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (display.window) display.presenter = SdlPresenter::create(display.window.get());
  if (!display.presenter) {
    std::printf("Cannot open the graphics window: %s\n", SDL_GetError());
    display.window.reset();
    std::exit(no_display_exit_code);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing from before the window counts
  SDL_StartTextInput();
  display.refreshes.reset();
  display.shown.invalidate();
  display.scaling = options.scaling;
  display.pacing.set_host_rate(host_refresh_hz());
  display.title_shown = "VANTRE DEMO";
  display.last_pointer_motion = machine_time_ns();
  display.pointer_visible = true;
  SDL_ShowCursor(SDL_ENABLE);
  show_title_and_pointer(display.last_pointer_motion);
}

void display_close() {
  if (!display.window) return;
  display.paused = false;
  display.presenter.reset();
  display.window.reset();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void display_observe() {
  if (!window_shown_here()) return;
  const int64_t t = machine_time_ns();
  if (!display.refreshes.observe(t)) return;
  take_events(t);
  if (display.paused) hold_while_paused();
  show_title_and_pointer(t);
  present(t);
}

int64_t display_next_observation() {
  if (!window_shown_here()) return std::numeric_limits<int64_t>::max();
  return display.refreshes.next_refresh();
}
