/*
 * Builds the paths of the settings file and the state file by one shared rule, from environment
 * values the caller passes in.
 */
#include "viewer/settings_paths.h"

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

// `file` in the folder "vantre" of the base directory `xdg`, else of $HOME/`fallback`.
std::filesystem::path in_base_folder(const char* xdg, const char* home, const char* fallback,
                                     const char* file) {
  // The XDG directory replaces the fallback as well: /cfg gives /cfg/vantre/vantre.conf, with no
  // .config in it.
  if (absolute(xdg)) return std::filesystem::path(xdg) / "vantre" / file;
  if (absolute(home)) return std::filesystem::path(home) / fallback / "vantre" / file;
  return {};
}

}  // namespace

std::filesystem::path settings_file_path(const char* xdg_config_home, const char* home) {
  return in_base_folder(xdg_config_home, home, ".config", "vantre.conf");
}

std::filesystem::path state_file_path(const char* xdg_state_home, const char* home) {
  return in_base_folder(xdg_state_home, home, ".local/state", "vantre.state");
}
