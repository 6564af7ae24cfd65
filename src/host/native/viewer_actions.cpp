#include "host/native/viewer_actions.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "demo/compose_tick.h"
#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "gfx/back_buffer.h"
#include "host/native/screenshot_writer.h"
#include "host/native/window_state.h"
#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/host.h"
#include "pc/screen.h"
#include "viewer/screenshot.h"
#include "viewer/seek_target.h"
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

std::filesystem::path shots_folder() {
  return screenshot_folder(display_options().shots_folder, std::getenv("XDG_PICTURES_DIR"),
                           user_dirs_text(), std::getenv("HOME"));
}

// The frame and the DAC as they are now go to the writer's thread; the show goes on at once.
void take_screenshot(int64_t t) {
  NativeWindow& display = native_window();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ScreenshotShot shot{screenshot_names(local, run_viewer_command(ViewerCommand::shown_tick)), {}, {}};
  std::copy(screen, screen + frame_size, shot.frame.begin());
  std::copy(vga_dac(), vga_dac() + shot.dac.size(), shot.dac.begin());
  if (!display.screenshots) display.screenshots = std::make_unique<ScreenshotWriter>(shots_folder);
  if (!display.screenshots->take(shot))
    display.title.note("no screenshot: the ones before it are still being written", t);
}

// The console prints only in text mode: the title and the screen say how a shot went, and a
// terminal that started the program hears of a failure too.
void report(const std::vector<ScreenshotOutcome>& outcomes, int64_t t) {
  WindowTitle& title = native_window().title;
  for (const ScreenshotOutcome& outcome : outcomes) {
    if (outcome.failure.empty()) {
      title.note(outcome.names.exact, t, "in " + outcome.folder.string());
      continue;
    }
    title.note("no screenshot: " + outcome.failure, t);
    if (isatty(STDERR_FILENO))
      std::fprintf(stderr, "vantre: no screenshot: %s\n", outcome.failure.c_str());
  }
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

// Puts the show at the tick `action` asks for, as continuous playback has it there just after
// the tick that follows: that tick's frame on screen and in back_buffer (which the frame loop
// composes the next one over), the counter one past it, and the timer and the music there.
// The timer and the music are held meanwhile, so that no tick comes between. Frame steps
// only while paused; nothing before the music plays or after it stopped.
void seek(ViewerAction action) {
  const bool stepping = action == ViewerAction::step_ahead || action == ViewerAction::step_back;
  if (stepping && !display_paused()) return;
  const std::optional<int64_t> shown = run_viewer_command(ViewerCommand::shown_tick);
  const int64_t rate = run_viewer_command(ViewerCommand::tick_rate).value_or(0);
  if (!shown || rate <= 0) return;
  const int64_t target = std::min<int64_t>(*seek_target(action, *shown, rate), INT32_MAX - 1);
  if (!display_paused()) run_viewer_command(ViewerCommand::pause);
  if (run_viewer_command(ViewerCommand::seek, target) == 0) {
    compose_frame_at(scene_pictures(), static_cast<int32_t>(target));
    std::memcpy(screen, back_buffer, sizeof back_buffer);
    frame_counter.store(static_cast<int32_t>(target + 1));
    // Its 2 s count from the seek's end: a seek far ahead composes many frames first.
    native_window().title.note(seek_place(target, rate), machine_time_ns());
  }
  if (!display_paused()) run_viewer_command(ViewerCommand::resume);
}

}  // namespace

void report_screenshots(int64_t t) {
  if (ScreenshotWriter* writer = native_window().screenshots.get()) report(writer->outcomes(), t);
}

void finish_screenshots(int64_t t) {
  std::unique_ptr<ScreenshotWriter>& writer = native_window().screenshots;
  if (writer) report(writer->finish(), t);
  writer.reset();
}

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
    case ViewerAction::seek_back:
    case ViewerAction::seek_ahead:
    case ViewerAction::seek_far_back:
    case ViewerAction::seek_far_ahead:
    case ViewerAction::seek_first_tick:
    case ViewerAction::step_ahead:
    case ViewerAction::step_back: seek(action); break;
    case ViewerAction::none: break;
  }
}
