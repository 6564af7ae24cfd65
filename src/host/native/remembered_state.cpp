#include "host/native/remembered_state.h"

#include <cstdio>
#include <string>

#include "host/native/settings_files.h"
#include "host/native/window_state.h"
#include "viewer/settings_text.h"

namespace {

std::filesystem::path state_file;
Settings started_with;

}  // namespace

void remember_state_in(const std::filesystem::path& file, const Settings& in_force) {
  state_file = file;
  started_with = in_force;
}

void remember_window_state() {
  if (state_file.empty()) return;
  const NativeWindow& display = native_window();
  Settings now = started_with;
  now.display.fullscreen = display.fullscreen;
  now.display.window = display.windowed_size;
  now.display.place = display.windowed_place;
  now.display.scaling = display.scaling;
  now.volume = display.volume.level();
  now.muted = display.volume.muted();
  const std::string problem = write_file_whole(state_file, remembered_state_text(now));
  if (!problem.empty())
    std::fprintf(stderr, "vantre: the window's state is not remembered: %s\n", problem.c_str());
}
