#pragma once
// The settings as text: the `key = value` lines of the settings file and of the remembered
// state, the command line's settings, and the order in which they override each other. Pure,
// no host calls: the host reads and writes the files.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/settings.h"

// A file's text and the name its warnings give it.
struct SettingsText {
  std::string file_name;
  std::string text;
  bool remembered_only = false;  // the remembered state: only the keys it keeps
};

// A setting from the command line, its value already taken by the key's parser.
struct SettingAssignment {
  const char* key;
  std::string value;
};

// Applies the lines of `file` to `settings`. Blank lines and lines whose first non-blank
// character is '#' are skipped; every other line is `key = value`, blanks around each. A bad
// line (no '=', an unknown key, a bad value; in the remembered state, a key it does not keep)
// changes nothing and adds one warning, "FILE:LINE: what is wrong; what is used instead".
void apply_settings_text(const SettingsText& file, const SoundChoices& sound, Settings& settings,
                         std::vector<std::string>& warnings);

// The settings in force: the defaults, then each of `files` in turn (the remembered state,
// then the settings file), then the command line.
Settings resolve_settings(const SoundChoices& sound, std::span<const SettingsText> files,
                          std::span<const SettingAssignment> command_line,
                          std::vector<std::string>& warnings);

// The state to remember: a `key = value` line for each remembered key that has a value.
std::string remembered_state_text(const Settings& settings);

// A commented settings file: each key with what it means and takes, and a `#key = default`
// line that the viewer uncomments to set it.
std::string default_settings_text(const SoundChoices& sound);
