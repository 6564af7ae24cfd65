#pragma once
// The viewer's settings: what the window, the volume and the sound system start with. They come
// from four sources, each overriding the ones before it: the built-in defaults, the state the
// last run left, the settings file, the command line. Every source names settings by the keys
// below and gives each a value as text. Pure, no host calls.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/display_options.h"

// The sound system's settings as the viewer passes them on to it.
struct SoundSettings {
  std::string device;   // a device's name; empty: detection probes every device
  int rate = 0;         // the mixing rate in Hz
  std::string output;   // the output mode, by its name ("16-bit stereo")
  std::string quality;  // the player's interpolation, by its name ("linear")
  int buffer = 0;       // the device's buffer in sample frames
  bool operator==(const SoundSettings&) const = default;
};

// What the sound system takes, which the viewer does not know by itself: the values of each of
// its settings, and its defaults.
struct SoundChoices {
  std::vector<int> rates;
  std::vector<std::string> outputs;
  std::vector<std::string> qualities;
  std::vector<int> buffers;
  SoundSettings defaults;
};

struct Settings {
  DisplayOptions display;  // the window: fullscreen, size, place, scaling, aspect; screenshots
  int volume = 100;        // percent
  bool muted = false;
  SoundSettings sound;
  bool operator==(const Settings&) const = default;
};

// The built-in defaults.
Settings default_settings(const SoundChoices& sound);

struct SettingKey {
  const char* name;
  const char* meaning;  // one line, for the commented file of the defaults
  bool remembered;      // kept in the state from one run to the next
  // What the value must be ("yes or no"), for error and warning lines.
  std::string (*value)(const SoundChoices& sound);
  // Sets the setting from `text`; false, leaving `settings` as it was, when the text is bad.
  bool (*parse)(std::string_view text, const SoundChoices& sound, Settings& settings);
  // The setting's value as `parse` takes it; empty where it has none (no window size chosen).
  std::string (*show)(const Settings& settings);
};

// Every key, in the order the files list them.
std::span<const SettingKey> setting_keys();

// The key named `name`, nullptr when there is none.
const SettingKey* setting_key(std::string_view name);
