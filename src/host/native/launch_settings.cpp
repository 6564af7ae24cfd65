/*
 * Gathers the settings in force and hands each part to its user. The texts of the remembered state
 * and the settings file are collected first, then resolved together with the command line's
 * settings against the choices the sound system offers. The sound settings travel as names and
 * numbers, and the names are turned back into the sound system's own values at the end. This has
 * to run before the program changes its working folder, since relative paths are resolved here.
 */
#include "host/native/launch_settings.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "host/native/remembered_state.h"
#include "host/native/settings_files.h"
#include "host/native/window_state.h"
#include "pc/exit_codes.h"
#include "snd/config.h"
#include "snd/device_names.h"
#include "viewer/settings_paths.h"
#include "viewer/settings_text.h"

namespace {

void warn(const std::string& line) { std::fprintf(stderr, "vantre: %s\n", line.c_str()); }

template <typename Value, size_t count, typename Name>
std::vector<std::string> names_of(const std::array<Value, count>& values, Name name) {
  std::vector<std::string> names;
  for (Value value : values) names.push_back(name(value));
  return names;
}

// Inverse of names_of: it finds the value whose name equals `wanted`, so both have to be given the
// same naming function, as mode_name is for the output modes.
template <typename Value, size_t count, typename Name>
Value named(const std::array<Value, count>& values, Name name, const std::string& wanted) {
  for (Value value : values) {
    if (wanted == name(value)) return value;
  }
  return values.front();  // unreachable: the settings hold only names of the choices
}

SndPreferences sound_preferences(const SoundSettings& sound) {
  SndPreferences preferences;
  preferences.device = sound.device;
  preferences.config.rate = sound.rate;
  preferences.config.mode = named(snd_modes, mode_name, sound.output);
  preferences.config.quality = named(snd_qualities, quality_word, sound.quality);
  preferences.config.buffer_frames = sound.buffer;
  return preferences;
}

// The text of `path` as one of the settings' sources; a file that cannot be read is left out
// with a warning, or ends the program when the viewer named it.
void add_source(const std::filesystem::path& path, bool remembered_only, bool named,
                std::vector<SettingsText>& sources) {
  // An empty path adds no source and gives no warning.
  if (path.empty()) return;
  ReadText read = read_settings_file(path);
  // For a named file a missing text is fatal whatever the cause; an empty problem is reported as a
  // file that does not exist.
  if (named && !read.text) {
    warn(read.problem.empty() ? "no settings file " + path.string() : read.problem);
    std::exit(usage_exit_code);
  }
  // A file nobody named may be absent without a word: only a reported problem is warned of, and
  // only a text that was read becomes a source.
  if (!read.problem.empty()) warn(read.problem + "; going on without it");
  if (read.text) sources.push_back({path.string(), std::move(*read.text), remembered_only});
}

Settings load_settings(const LaunchOptions& options, std::filesystem::path& state_file) {
  std::vector<SettingsText> sources;
  // With no_config, state_file stays empty and the command line is the only source of settings
  // left.
  if (!options.no_config) {
    state_file = state_file_path(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    add_source(state_file, true, false, sources);
    const bool named = !options.config_file.empty();
    // A file named on the command line replaces the one at the usual place; the two are not
    // merged.
    add_source(named ? std::filesystem::path(options.config_file)
                     : settings_file_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
               false, named, sources);
  }
  std::vector<std::string> warnings;
  Settings settings = resolve_settings(sound_choices(), sources, options.settings, warnings);
  for (const std::string& warning : warnings) warn(warning);
  // The program changes into the data folder before any screenshot.
  std::error_code error;
  if (!settings.display.shots_folder.empty())
    settings.display.shots_folder =
        std::filesystem::absolute(settings.display.shots_folder, error).string();
  return settings;
}

}  // namespace

SoundChoices sound_choices() {
  const SndConfig defaults;
  // The last group holds the defaults in field order, with the device first; the rest come from a
  // default-built SndConfig, so they follow the sound system's own.
  return {std::vector<int>(snd_rates.begin(), snd_rates.end()),
          names_of(snd_modes, mode_name),
          names_of(snd_qualities, quality_word),
          std::vector<int>(snd_buffer_lengths.begin(), snd_buffer_lengths.end()),
          {"", defaults.rate, mode_name(defaults.mode), quality_word(defaults.quality),
           defaults.buffer_frames}};
}

void take_settings(const LaunchOptions& options) {
  // Both printing options exit before any settings file is read, so a broken file cannot stop
  // them; given together, only the default settings are printed.
  if (options.print_config) {
    std::fputs(default_settings_text(sound_choices()).c_str(), stdout);
    std::exit(0);
  }
  if (options.list_audio_devices) {
    for (const std::string& name : snd_device_names()) std::printf("%s\n", name.c_str());
    std::exit(0);
  }
  std::filesystem::path state_file;
  const Settings in_force = load_settings(options, state_file);
  remember_state_in(state_file, in_force);
  display_options() = in_force.display;
  native_window().volume = VolumeSetting(in_force.volume, in_force.muted);
  snd_preferences() = sound_preferences(in_force.sound);
}
