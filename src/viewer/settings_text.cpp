/*
 * Reads settings from `key = value` text and writes them back in the same form, both by way of the
 * key table. Resolving passes one Settings object through the defaults, the files and the command
 * line in turn, so a later source wins simply by writing last. A bad line in a file costs only
 * itself: it becomes a warning and reading goes on.
 */
#include "viewer/settings_text.h"

namespace {

std::string_view trimmed(std::string_view text) {
  // The carriage return is among the blanks so that files with CR LF line ends read the same.
  constexpr std::string_view blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // For "  a b " the first and last non-blanks are at 2 and 4, so 4 - 2 + 1 = 3 characters remain:
  // "a b".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// What a bad line of `key` leaves in force.
std::string used_instead(const SettingKey& key, const Settings& settings) {
  // A refused parse leaves the settings alone, so this shows the value an earlier line or source
  // gave, not necessarily the built-in default.
  const std::string value = key.show(settings);
  return value.empty() ? "using the default" : "using " + value;
}

// The warning for one line, or empty when the line was applied or skipped.
std::string apply_line(std::string_view line, bool remembered_only, const SoundChoices& sound,
                       Settings& settings) {
  line = trimmed(line);
  if (line.empty() || line.front() == '#') return {};
  // Splits at the first '=', so a value may contain more of them. A '#' after the value is part of
  // it, not a comment.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return "'" + std::string(line) + "' is no 'key = value' line; ignored";
  const std::string_view name = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  const SettingKey* key = setting_key(name);
  if (!key) return "unknown setting '" + std::string(name) + "'; ignored";
  if (remembered_only && !key->remembered)
    return "'" + std::string(name) + "' is not remembered from one run to the next; ignored";
  if (key->parse(value, sound, settings)) return {};
  return std::string(key->name) + " takes " + key->value(sound) + ", not '" + std::string(value) +
         "'; " + used_instead(*key, settings);
}

}  // namespace

void apply_settings_text(const SettingsText& file, const SoundChoices& sound, Settings& settings,
                         std::vector<std::string>& warnings) {
  std::string_view rest = file.text;
  // Skipped lines count too, so the number in a warning matches the line in an editor. A newline
  // at the end of the text starts no further line.
  for (int number = 1; !rest.empty(); ++number) {
    const size_t end = rest.find('\n');
    const std::string warning = apply_line(rest.substr(0, end), file.remembered_only, sound,
                                           settings);
    if (!warning.empty())
      warnings.push_back(file.file_name + ":" + std::to_string(number) + ": " + warning);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

Settings resolve_settings(const SoundChoices& sound, std::span<const SettingsText> files,
                          std::span<const SettingAssignment> command_line,
                          std::vector<std::string>& warnings) {
  Settings settings = default_settings(sound);
  // The order of `files` decides: the last one that sets a key wins over those before it.
  for (const SettingsText& file : files) apply_settings_text(file, sound, settings, warnings);
  for (const SettingAssignment& setting : command_line) {
    // Nothing is reported here: an unknown key is passed over, and a refused value leaves the
    // setting as the files left it.
    if (const SettingKey* key = setting_key(setting.key)) key->parse(setting.value, sound, settings);
  }
  return settings;
}

std::string remembered_state_text(const Settings& settings) {
  std::string text;
  for (const SettingKey& key : setting_keys()) {
    const std::string value = key.show(settings);
    // A setting without a value is left out, so the next run falls back to its default for it.
    if (key.remembered && !value.empty()) text += std::string(key.name) + " = " + value + "\n";
  }
  return text;
}

std::string default_settings_text(const SoundChoices& sound) {
  std::string text =
      "# vantre's settings: one `key = value` a line; a line beginning with # is a comment.\n"
      "# Each key below is given its default; take away the # before it to set it.\n"
      "# The command line overrides this file; this file overrides what vantre remembers\n"
      "# from its last run (the window, scaling, aspect, volume and mute).\n";
  const Settings defaults = default_settings(sound);
  for (const SettingKey& key : setting_keys()) {
    text += "\n# " + std::string(key.meaning) + "\n# takes " + key.value(sound) + "\n";
    const std::string value = key.show(defaults);
    // No blank follows this '#', unlike the explaining lines: taking it off "#volume = 100" leaves
    // a line apply_line reads.
    text += "#" + std::string(key.name) + (value.empty() ? " =" : " = " + value) + "\n";
  }
  return text;
}
