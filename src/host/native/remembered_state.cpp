/*
 * Carries the window's state and volume over to the next run by two routes that share one text
 * form. While the show runs, each changed state is handed to the ready file, which a request to
 * end or a lost display then writes; at the close the state is written directly. remember_state_in
 * has to come first, as it sets the file and the base settings for both routes.
 */
#include "host/native/remembered_state.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "host/native/lost_display.h"
#include "host/native/settings_files.h"
#include "host/native/signals.h"
#include "host/native/window_state.h"
#include "viewer/ready_file.h"
#include "viewer/settings_text.h"

namespace {

std::filesystem::path state_file;
Settings started_with;
std::optional<Settings> kept_ready;  // the state ready for an abrupt end
bool folder_unusable = false;        // the state's folder could not be made

Settings window_state() {
  const NativeWindow& display = native_window();
  Settings now = started_with;
  now.display.fullscreen = display.fullscreen;
  now.display.window = display.windowed_size;
  now.display.place = display.windowed_place;
  now.display.scaling = display.scaling;
  now.volume = display.volume.level();
  now.muted = display.volume.muted();
  return now;
}

}  // namespace

void remember_state_in(const std::filesystem::path& file, const Settings& in_force) {
  state_file = file;
  started_with = in_force;
  kept_ready.reset();
  folder_unusable = false;
  if (file.empty()) return;
  ready_file_at(file.string());
  signals_at_request_to_end(ready_file_write);
  at_lost_display(ready_file_write);
}

void keep_window_state_ready() {
  if (state_file.empty() || folder_unusable) return;
  const Settings now = window_state();
  if (kept_ready == now) return;
  // Only until a first state is kept, so that later changes do not go to the folder again.
  if (!kept_ready) {
    std::error_code error;
    std::filesystem::create_directories(state_file.parent_path(), error);
    folder_unusable = static_cast<bool>(error);  // the close says why
    if (folder_unusable) return;
  }
  // Noted only on success: after a failure the next call tries again, even with the state
  // unchanged.
  if (ready_file_keep(remembered_state_text(now))) kept_ready = now;
}

void remember_window_state() {
  if (state_file.empty()) return;
  ready_file_drop();  // written now: an end after the window's adds nothing
  kept_ready.reset();
  const std::string problem = write_file_whole(state_file, remembered_state_text(window_state()));
  if (!problem.empty())
    std::fprintf(stderr, "vantre: the window's state is not remembered: %s\n", problem.c_str());
}
