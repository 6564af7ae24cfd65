#include "host/native/viewer_actions.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "host/native/window_state.h"
#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/screen.h"
#include "viewer/screenshot.h"
#include "viewer/viewer_commands.h"

namespace {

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
  native_window().title.note(failure.empty() ? names.exact : "no screenshot: " + failure, t);
}

void set_volume(int64_t t) {
  NativeWindow& display = native_window();
  run_viewer_command(ViewerCommand::set_volume, display.volume.percent());
  display.title.note(display.volume.text(), t);
}

void next_scaling(int64_t t) {
  NativeWindow& display = native_window();
  display.scaling = next_scaling_mode(display.scaling);
  display_redraw();
  display.title.note(std::string("scaling ") + scaling_mode_name(display.scaling), t);
}

}  // namespace

void carry_out(ViewerAction action, int64_t t) {
  NativeWindow& display = native_window();
  switch (action) {
    case ViewerAction::toggle_fullscreen:
      SDL_SetWindowFullscreen(display.window.get(),
                              window_fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      display_redraw();
      break;
    case ViewerAction::cycle_scaling: next_scaling(t); break;
    case ViewerAction::screenshot: take_screenshot(t); break;
    case ViewerAction::toggle_pause: display_toggle_pause(); break;
    case ViewerAction::toggle_mute: display.volume.toggle_mute(); set_volume(t); break;
    case ViewerAction::volume_down: display.volume.step_down(); set_volume(t); break;
    case ViewerAction::volume_up: display.volume.step_up(); set_volume(t); break;
    case ViewerAction::none: break;
  }
}
