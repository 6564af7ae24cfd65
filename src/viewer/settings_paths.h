#pragma once
// Where the settings file and the remembered state live, by the XDG base directories. Pure.
#include <filesystem>

// $XDG_CONFIG_HOME/vantre/vantre.conf, else $HOME/.config/vantre/vantre.conf.
std::filesystem::path settings_file_path(const char* xdg_config_home, const char* home);
// $XDG_STATE_HOME/vantre/vantre.state, else $HOME/.local/state/vantre/vantre.state.
std::filesystem::path state_file_path(const char* xdg_state_home, const char* home);
// Each environment value counts only when set and absolute, as the XDG rules say; both give an
// empty path when neither does.
