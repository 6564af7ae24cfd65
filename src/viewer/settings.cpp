/*
 * Defines the one table of settings that parsing, printing and the help texts all go by. Each row
 * ties a key to functions that describe its accepted values, read text into a Settings field and
 * print that field again. The parsing helpers return an optional, and keep or choose stores it
 * only when it is good, so a refused text leaves the settings as they were. What the sound system
 * accepts comes in through SoundChoices at each call, so the table itself stays constant.
 */
#include "viewer/settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// "A, B or C".
template <typename Value>
std::string one_of(const std::vector<Value>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    // Three values 1, 2, 3 come out as "1, 2 or 3"; a single value gets no separator.
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    // The choice is made at compile time because std::to_string takes no string, so the branch for
    // the other type must not be compiled.
    if constexpr (std::is_same_v<Value, int>) {
      text += std::to_string(values[i]);
    } else {
      text += values[i];
    }
  }
  return text;
}

std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be the number: "44100Hz" stops before the end and is refused, as are a
  // leading blank or '+' and a number too large for int.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// The words are matched exactly, in lower case only; "Yes" and "1" are refused.
std::optional<bool> parse_switch(std::string_view text) {
  if (text == "yes" || text == "true" || text == "on") return true;
  if (text == "no" || text == "false" || text == "off") return false;
  return std::nullopt;
}

// Writes words that parse_switch accepts, so a remembered switch can be read back at the next
// start.
std::string show_switch(bool on) { return on ? "yes" : "no"; }

// Keeps a good value in `field`; false when there is none.
template <typename Value, typename Field>
bool keep(const std::optional<Value>& value, Field& field) {
  // Value and Field are separate types so that the parsed value may go into a field of another
  // type that accepts it.
  if (value) field = *value;
  return value.has_value();
}

// Keeps `value` in `field` when it is one of `choices`.
template <typename Value>
bool choose(const std::vector<Value>& choices, const std::optional<Value>& value, Value& field) {
  // Stricter than keep: a well-formed value that is not listed is refused too, and an empty list
  // refuses everything.
  if (!value || std::find(choices.begin(), choices.end(), *value) == choices.end()) return false;
  field = *value;
  return true;
}

// Both ends count: 0 and 100 are taken, -1 and 101 are refused, never clamped.
std::optional<int> parse_percent(std::string_view text) {
  const std::optional<int> percent = parse_int(text);
  if (!percent || *percent < 0 || *percent > 100) return std::nullopt;
  return percent;
}

constexpr const char* switch_values = "yes or no";

// The lambdas capture nothing, so they convert to the plain function pointers of SettingKey. Those
// return std::string, which is why a lambda whose body yields a const char* names that return
// type. The order of the rows is the order in which the written files list the keys, and the flag
// after the meaning is `remembered`.
const SettingKey keys[] = {
    {"fullscreen", "fullscreen on the desktop from the start", true,
     [](const SoundChoices&) -> std::string { return switch_values; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       return keep(parse_switch(text), s.display.fullscreen);
     },
     [](const Settings& s) { return show_switch(s.display.fullscreen); }},
    {"window", "the window's size; left out: the largest of 640x480, 960x720 and 1280x960 "
               "that fits",
     true,
     [](const SoundChoices&) -> std::string { return "WIDTHxHEIGHT, each side 64 to 16384"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       // The limits in the text above only inform the user; parse_window_size does the checking,
       // so a changed limit has to be changed in both places.
       return keep(parse_window_size(text), s.display.window);
     },
     [](const Settings& s) {
       // With no size chosen this is empty, which keeps the key out of the remembered state, so
       // the next run chooses for itself again.
       return s.display.window ? std::to_string(s.display.window->width) + "x" +
                                     std::to_string(s.display.window->height)
                               : std::string();
     }},
    {"window-position", "the place of the window's top left corner; left out: centred", true,
     [](const SoundChoices&) -> std::string { return "X,Y, each -32768 to 32767"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       return keep(parse_window_place(text), s.display.place);
     },
     [](const Settings& s) {
       // The form has to stay one that parse_window_place reads, since the remembered state is
       // written with it: x -10 and y 20 give "-10,20".
       return s.display.place ? std::to_string(s.display.place->x) + "," +
                                    std::to_string(s.display.place->y)
                              : std::string();
     }},
    {"scale", "how the picture is enlarged", true,
     [](const SoundChoices&) -> std::string { return "sharp, pixel or integer"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       // The names printed below must be words this parser takes, or a remembered mode would be
       // refused at the next start.
       return keep(parse_scaling_mode(text), s.display.scaling);
     },
     [](const Settings& s) -> std::string { return scaling_mode_name(s.display.scaling); }},
    {"aspect", "the shape of the picture: 4:3 as a VGA monitor showed it, or square pixels",
     true, [](const SoundChoices&) -> std::string { return "4:3 or square"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       return keep(parse_pixel_aspect(text), s.display.aspect);
     },
     [](const Settings& s) -> std::string { return pixel_aspect_name(s.display.aspect); }},
    {"volume", "the music's volume in percent", true,
     [](const SoundChoices&) -> std::string { return "0 to 100"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       return keep(parse_percent(text), s.volume);
     },
     [](const Settings& s) { return std::to_string(s.volume); }},
    {"mute", "the music muted from the start", true,
     [](const SoundChoices&) -> std::string { return switch_values; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       return keep(parse_switch(text), s.muted);
     },
     [](const Settings& s) { return show_switch(s.muted); }},
    {"shots", "the folder screenshots go to; left out: vantre in the desktop's Pictures folder",
     false, [](const SoundChoices&) -> std::string { return "a folder"; },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       // An empty folder is refused, so the folder from an earlier source stays in force.
       if (text.empty()) return false;
       s.display.shots_folder = text;
       return true;
     },
     [](const Settings& s) { return s.display.shots_folder; }},
    {"audio-device", "the audio output to play on; left out: the first that opens",
     false,
     [](const SoundChoices&) -> std::string {
       return "a device's name as vantre --list-audio-devices prints it";
     },
     [](std::string_view text, const SoundChoices&, Settings& s) {
       // Any text is taken, since device names are not listed in SoundChoices; an empty one undoes
       // a device named by an earlier source.
       s.sound.device = text;
       return true;
     },
     [](const Settings& s) { return s.sound.device; }},
    {"mixing-rate", "the mixing rate in Hz", false,
     [](const SoundChoices& sound) { return one_of(sound.rates); },
     [](std::string_view text, const SoundChoices& sound, Settings& s) {
       // Text that is no number and a number the sound system does not list both end here as
       // false, and get the same warning.
       return choose(sound.rates, parse_int(text), s.sound.rate);
     },
     [](const Settings& s) { return std::to_string(s.sound.rate); }},
    {"output", "the output mode", false,
     [](const SoundChoices& sound) { return one_of(sound.outputs); },
     [](std::string_view text, const SoundChoices& sound, Settings& s) {
       // The text is wrapped as an optional string because choose deduces one Value from all three
       // arguments. The name has to match a listed one exactly, case included.
       return choose(sound.outputs, std::optional<std::string>(text), s.sound.output);
     },
     [](const Settings& s) { return s.sound.output; }},
    {"quality", "the music player's interpolation", false,
     [](const SoundChoices& sound) { return one_of(sound.qualities); },
     [](std::string_view text, const SoundChoices& sound, Settings& s) {
       return choose(sound.qualities, std::optional<std::string>(text), s.sound.quality);
     },
     [](const Settings& s) { return s.sound.quality; }},
    {"buffer", "the audio device's buffer in sample frames: longer, fewer drop-outs",
     false, [](const SoundChoices& sound) { return one_of(sound.buffers); },
     [](std::string_view text, const SoundChoices& sound, Settings& s) {
       // Like the mixing rate, only a listed size is taken; there is no rounding to the nearest
       // one.
       return choose(sound.buffers, parse_int(text), s.sound.buffer);
     },
     [](const Settings& s) { return std::to_string(s.sound.buffer); }},
};

}  // namespace

// Only the sound defaults come from the caller; the others are the member initialisers of Settings
// and its parts. The sound defaults are not checked against the lists of choices.
Settings default_settings(const SoundChoices& sound) {
  Settings settings;
  settings.sound = sound.defaults;
  return settings;
}

// The span views the constant table, so it and pointers into it stay valid while the program runs.
std::span<const SettingKey> setting_keys() { return keys; }

// Compares the whole name, case included, and walks the table in order; callers must handle
// nullptr for a name that is not in it.
const SettingKey* setting_key(std::string_view name) {
  for (const SettingKey& key : keys) {
    if (name == key.name) return &key;
  }
  return nullptr;
}
