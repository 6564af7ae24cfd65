/*
 * Walks the command line once, left to right, and sorts it into a LaunchOptions: arguments for the
 * demo, text for settings, and a few fields of its own. Options are looked up by name in two
 * tables, one for those that take a value and one for those that don't, and the entry found writes
 * into the result through its function pointer. A setting's text is checked by parsing it here,
 * then kept as text in a list for later use. Bad usage, help and version end the process from
 * inside the walk, so parse_options returns only for a line it has accepted.
 */
#include "launch/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "launch/data_folder.h"
#include "viewer/key_help.h"

namespace {

constexpr char usage_line[] = "usage: vantre [OPTION]... [setup]";

// Written by hand, not built from the option tables: an option added to or changed in
// value_options or flag_options must be changed here too. It is printed through %s, so a percent
// sign in it needs no doubling.
constexpr char help_text[] =
    "Plays the VANTRE DEMO in a window, with its music, until Esc is pressed.\n"
    "\n"
    "Options:\n"
    "  --data DIR      read the data files from DIR\n"
    "  --fullscreen    show the window fullscreen on the desktop from the start\n"
    "  --window WxH    open the window WxH pixels large (each side 64 to 16384)\n"
    "  --scale MODE    how the picture is enlarged: sharp (whole blocks, then smoothed\n"
    "                  to the exact size; the default), pixel (nearest neighbour to the\n"
    "                  exact size) or integer (whole blocks only, centred on black)\n"
    "  --aspect A      the shape of the picture: 4:3 (as a VGA monitor showed it; the\n"
    "                  default) or square (16:10, every pixel square)\n"
    "  --shots DIR     write screenshots into DIR (default: vantre in the desktop's\n"
    "                  Pictures folder: $XDG_PICTURES_DIR, else the one user-dirs.dirs\n"
    "                  names, else ~/Pictures)\n"
    "  --volume N      the music's volume in percent, 0 to 100\n"
    "  --mute          start with the music muted\n"
    "  --audio-device NAME\n"
    "                  play on the audio output NAME instead of the first that opens\n"
    "  --list-audio-devices\n"
    "                  print the names of the audio outputs and exit\n"
    "  --config FILE   read the settings from FILE instead of the settings file\n"
    "  --no-config     read no settings file, and neither read nor write the state\n"
    "                  remembered from the last run\n"
    "  --print-config  print a settings file of the defaults, commented, and exit\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "Each value comes as the next argument or after '=': --window=800x600.\n"
    "Any other argument (vantre setup) opens the sound setup screen in the terminal first:\n"
    "Up/Down picks a setting, Left/Right changes it, Enter accepts, Esc cancels.\n"
    "\n";

// Kept apart from the text around it because print_help puts the rows of key_help between this
// heading and keys_after.
constexpr char keys_heading[] = "Keys (in the window; Esc in the terminal too):\n";
constexpr char keys_after[] =
    "Closing the window counts as Esc, as q and Ctrl+Q in the window do. Keys typed in\n"
    "the terminal count as well as keys in the window; the others steer the viewing and\n"
    "never reach the demo.\n"
    "\n";

constexpr char data_text[] =
    "Settings: the window's size, place and fullscreen, the scaling, the aspect, the\n"
    "volume and the mute are remembered from the last run in\n"
    "$XDG_STATE_HOME/vantre/vantre.state (else ~/.local/state/vantre/vantre.state).\n"
    "The settings file, $XDG_CONFIG_HOME/vantre/vantre.conf (else\n"
    "~/.config/vantre/vantre.conf), holds `key = value` lines of the same settings and\n"
    "of the screenshots' folder and the sound (vantre --print-config lists them); it\n"
    "overrides the remembered state, and the command line overrides both.\n"
    "\n"
    "Data: font3.bmp, top.bmp, logo.bmp, tile.bmp, skytile.bmp, pisara.dat and\n"
    "people2.xm are read from the folder given with --data; else from the current\n"
    "folder when it holds font3.bmp; else from the program's own data folder (data/\n"
    "beside a built vantre, PREFIX/share/vantre for an installed one); else from the\n"
    "current folder.\n";

// An option that takes a value: what the value must be, and where a good one is kept.
struct ValueOption {
  const char* name;
  std::string value;  // for the error line: "--NAME takes VALUE"
  // Returns false for a value it refuses, which parse_options turns into the "takes" error. It is
  // a plain function pointer, so the lambdas in the table cannot capture anything.
  bool (*store)(const char* text, LaunchOptions* options);
};

// The command line names no setting whose values only the sound system knows.
const SoundChoices no_sound_choices;

// Keeps a good value of the setting `key` for the settings in force.
template <const char* key>
bool store_setting(const char* text, LaunchOptions* options) {
  // A scratch Settings that is thrown away: parsing into it only tells whether the text is good.
  // What is kept is the key with its text, in command-line order, and an option given twice leaves
  // two entries.
  Settings checked;
  if (!setting_key(key)->parse(text, no_sound_choices, checked)) return false;
  options->settings.push_back({key, text});
  return true;
}

// The key is a template argument because `store` has no room for context: each key gets a
// store_setting function of its own. The wording for the error line comes from the setting itself.
template <const char* key>
ValueOption setting_option(const char* name) {
  return {name, setting_key(key)->value(no_sound_choices), store_setting<key>};
}

// Named arrays, since a string literal cannot be a template argument.
constexpr char window_key[] = "window";
constexpr char scale_key[] = "scale";
constexpr char aspect_key[] = "aspect";
constexpr char shots_key[] = "shots";
constexpr char volume_key[] = "volume";
constexpr char audio_device_key[] = "audio-device";

// Filled at start-up, after no_sound_choices, which its entries read: objects in one file are
// initialised in the order they are defined, so that one must stay above.
const ValueOption value_options[] = {
    {"--data", "a folder",
     [](const char* text, LaunchOptions* options) {
       options->data_folder = text;
       // An empty folder is refused because find_data_folder takes an empty path to mean that none
       // was given.
       return *text != '\0';
     }},
    {"--config", "a file",
     [](const char* text, LaunchOptions* options) {
       options->config_file = text;
       return *text != '\0';
     }},
    setting_option<window_key>("--window"),
    setting_option<scale_key>("--scale"),
    setting_option<aspect_key>("--aspect"),
    // Made absolute: the program changes into the data folder before any screenshot.
    {"--shots", "a folder",
     [](const char* text, LaunchOptions* options) {
       // Run from /home/demo, "--shots pics" keeps "/home/demo/pics". The test for empty looks at
       // the argument as typed, not at the path made from it.
       std::error_code error;
       const std::string folder = std::filesystem::absolute(text, error).string();
       return *text != '\0' && !error && store_setting<shots_key>(folder.c_str(), options);
     }},
    setting_option<volume_key>("--volume"),
    setting_option<audio_device_key>("--audio-device"),
};

// An option without a value: what it sets.
struct FlagOption {
  const char* name;
  void (*set)(LaunchOptions* options);
};

constexpr char fullscreen_key[] = "fullscreen";
constexpr char mute_key[] = "mute";

// The first two go through the settings list as the text "yes", just as a typed value would; the
// other three set fields of LaunchOptions directly.
const FlagOption flag_options[] = {
    {"--fullscreen", [](LaunchOptions* options) { store_setting<fullscreen_key>("yes", options); }},
    {"--mute", [](LaunchOptions* options) { store_setting<mute_key>("yes", options); }},
    {"--no-config", [](LaunchOptions* options) { options->no_config = true; }},
    {"--print-config", [](LaunchOptions* options) { options->print_config = true; }},
    {"--list-audio-devices", [](LaunchOptions* options) { options->list_audio_devices = true; }},
};

// "  CODE meaning", the meaning's further lines indented under its first.
void print_exit_code(const ExitCodeMeaning& exit_code) {
  std::printf("  %-4d ", exit_code.code);
  for (const char* c = exit_code.meaning; *c; ++c) {
    std::putchar(*c);
    // Seven spaces match the width of the first line's prefix: two spaces, the code padded to
    // four, and one more.
    if (*c == '\n') std::printf("       ");
  }
  std::putchar('\n');
}

// "  KEYS  does", the keys on a line of their own where they are too long to share one.
void print_key(const KeyHelp& key) {
  constexpr int keys_width = 15;
  // Either way the meaning starts after 2 + 15 + 1 = 18 columns: keys of exactly 15 characters
  // still share the line, while 16 go above it and an empty string is padded in their place.
  if (std::strlen(key.keys) > keys_width)
    std::printf("  %s\n  %-*s %s\n", key.keys, keys_width, "", key.does);
  else
    std::printf("  %-*s %s\n", keys_width, key.keys, key.does);
}

[[noreturn]] void print_help() {
  std::printf("%s\n%s%s", usage_line, help_text, keys_heading);
  for (const KeyHelp& key : key_help) print_key(key);
  std::printf("%s%s", keys_after, data_text);
  // The folder found beside or installed with the executable, whatever --data or the current
  // folder would select.
  const std::optional<std::filesystem::path> own = own_data_folder();
  std::printf("This program's data folder: %s\n", own ? own->c_str() : "none found");
  std::printf("\nExit codes:\n");
  for (const ExitCodeMeaning& exit_code : exit_code_meanings) print_exit_code(exit_code);
  std::exit(0);
}

[[noreturn]] void usage_error(const std::string& problem) {
  std::fprintf(stderr, "vantre: %s; %s (see vantre --help)\n", problem.c_str(), usage_line);
  std::exit(usage_exit_code);
}

// The option of `table` named `name`, nullptr when there is none.
template <typename Option, size_t count>
const Option* find_option(const Option (&table)[count], std::string_view name) {
  // Names must match in full: "--vol" does not find "--volume". The pointer returned is into the
  // table itself.
  for (const Option& option : table) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

LaunchOptions parse_options(int argc, char** argv) {
  LaunchOptions options;
  // demo_arguments keeps the shape of argv: the program's name first, a null pointer last.
  options.demo_arguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    // Besides "setup", this passes on single-dash arguments other than -h, such as "-x".
    if (std::strncmp(argument, "--", 2) != 0 && std::strcmp(argument, "-h") != 0) {
      options.demo_arguments.push_back(argument);
      continue;
    }
    // --NAME VALUE or --NAME=VALUE, as GNU programs take them.
    const char* equals = std::strchr(argument, '=');
    // Splits at the first '=': "--window=800x600" gives "--window" and "800x600", and "--data=a=b"
    // gives the value "a=b".
    const std::string name = equals ? std::string(argument, static_cast<size_t>(equals - argument))
                                    : std::string(argument);
    if (const ValueOption* option = find_option(value_options, name)) {
      // Must come before argv[++i], which would otherwise read the null pointer at argv[argc]. The
      // next argument is taken as the value whatever it looks like: "--data --mute" names a folder
      // "--mute".
      if (!equals && i + 1 == argc) usage_error(name + " needs " + option->value);
      const char* text = equals ? equals + 1 : argv[++i];
      if (!option->store(text, &options))
        usage_error(name + " takes " + option->value + ", not '" + text + "'");
      continue;
    }
    // Tested before the '=' so that "--nonsense=1" is reported as unknown, and "--mute=1" as
    // taking no value.
    const bool flag = name == "-h" || name == "--help" || name == "--version" ||
                      find_option(flag_options, name);
    if (!flag) usage_error("unknown option '" + name + "'");
    if (equals) usage_error(name + " takes no value");
    // Acts at once: a mistake before --help is still reported, one after it is never reached.
    if (name == "-h" || name == "--help") print_help();
    if (name == "--version") {
      std::printf("vantre %s\n", VANTRE_VERSION);
      std::exit(0);
    }
    // Cannot be null here: help and version have exited, and usage_error, which does not return,
    // has taken the unknown names.
    find_option(flag_options, name)->set(&options);
  }
  options.demo_arguments.push_back(nullptr);
  return options;
}
