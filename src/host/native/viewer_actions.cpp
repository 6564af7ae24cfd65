#include "host/native/viewer_actions.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/native/window_state.h"
#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/screen.h"
#include "viewer/screenshot.h"
#include "viewer/viewer_commands.h"

namespace {

// The desktop's user-dirs.dirs, when it is a regular file of a sensible size (a few lines).
std::string user_dirs_text() {
  const std::filesystem::path path =
      user_dirs_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  constexpr std::uintmax_t largest = 64 * 1024;
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > largest)
    return {};
  std::ifstream in(path, std::ios::binary);
  std::string text(largest, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

void take_screenshot(int64_t t) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const ScreenshotNames names =
      screenshot_names(local, run_viewer_command(ViewerCommand::shown_tick));
  const auto folder =
      screenshot_folder(display_options().shots_folder, std::getenv("XDG_PICTURES_DIR"),
                        user_dirs_text(), std::getenv("HOME"));
  const std::string failure = write_screenshot(folder, names, screen, vga_dac());
  // The console prints only in text mode: the title and the screen say how it went.
  if (failure.empty())
    native_window().title.note(names.exact, t, "in " + folder.string());
  else
    native_window().title.note("no screenshot: " + failure, t);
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
    case ViewerAction::toggle_help: display.help_shown = !display.help_shown; break;
    case ViewerAction::toggle_mute: display.volume.toggle_mute(); set_volume(t); break;
    case ViewerAction::volume_down: display.volume.step_down(); set_volume(t); break;
    case ViewerAction::volume_up: display.volume.step_up(); set_volume(t); break;
    case ViewerAction::none: break;
  }
}
