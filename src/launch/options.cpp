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
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "Each value comes as the next argument or after '=': --window=800x600.\n"
    "Any other argument (vantre setup) opens the sound setup screen in the terminal first:\n"
    "Up/Down picks a setting, Left/Right changes it, Enter accepts, Esc cancels.\n"
    "\n";

constexpr char keys_heading[] = "Keys (in the window; Esc in the terminal too):\n";
constexpr char keys_after[] =
    "Closing the window counts as Esc. Keys typed in the terminal count as well as keys\n"
    "in the window; all but Esc steer the viewing and never reach the demo.\n"
    "\n";

constexpr char data_text[] =
    "Data: font3.bmp, top.bmp, logo.bmp, tile.bmp, skytile.bmp, pisara.dat and\n"
    "people2.xm are read from the folder given with --data; else from the current\n"
    "folder when it holds font3.bmp; else from the program's own data folder (data/\n"
    "beside a built vantre, PREFIX/share/vantre for an installed one); else from the\n"
    "current folder.\n";

// An option that takes a value: what the value must be, and where a good one is kept.
struct ValueOption {
  const char* name;
  const char* value;  // for the error line: "--NAME takes VALUE"
  bool (*store)(const char* text, LaunchOptions* options);
};

// Keeps the value that `parse` makes of the text in the display setting `field`.
template <auto parse, auto field>
bool store_display_setting(const char* text, LaunchOptions* options) {
  const auto value = parse(text);
  if (value) options->display.*field = *value;
  return value.has_value();
}

const ValueOption value_options[] = {
    {"--data", "a folder",
     [](const char* text, LaunchOptions* options) {
       options->data_folder = text;
       return *text != '\0';
     }},
    {"--window", "WIDTHxHEIGHT, each side 64 to 16384",
     store_display_setting<parse_window_size, &DisplayOptions::window>},
    {"--scale", "sharp, pixel or integer",
     store_display_setting<parse_scaling_mode, &DisplayOptions::scaling>},
    {"--aspect", "4:3 or square", store_display_setting<parse_pixel_aspect, &DisplayOptions::aspect>},
    // Made absolute: the program changes into the data folder before any screenshot.
    {"--shots", "a folder",
     [](const char* text, LaunchOptions* options) {
       std::error_code error;
       if (*text != '\0')
         options->display.shots_folder = std::filesystem::absolute(text, error).string();
       return *text != '\0' && !error;
     }},
};

// "  CODE meaning", the meaning's further lines indented under its first.
void print_exit_code(const ExitCodeMeaning& exit_code) {
  std::printf("  %-4d ", exit_code.code);
  for (const char* c = exit_code.meaning; *c; ++c) {
    std::putchar(*c);
    if (*c == '\n') std::printf("       ");
  }
  std::putchar('\n');
}

// "  KEYS  does", the keys on a line of their own where they are too long to share one.
void print_key(const KeyHelp& key) {
  constexpr int keys_width = 15;
  if (std::strlen(key.keys) > keys_width)
    std::printf("  %s\n  %-*s %s\n", key.keys, keys_width, "", key.does);
  else
    std::printf("  %-*s %s\n", keys_width, key.keys, key.does);
}

[[noreturn]] void print_help() {
  std::printf("%s\n%s%s", usage_line, help_text, keys_heading);
  for (const KeyHelp& key : key_help) print_key(key);
  std::printf("%s%s", keys_after, data_text);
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

const ValueOption* value_option(std::string_view name) {
  for (const ValueOption& option : value_options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

LaunchOptions parse_options(int argc, char** argv) {
  LaunchOptions options;
  options.demo_arguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    if (std::strncmp(argument, "--", 2) != 0 && std::strcmp(argument, "-h") != 0) {
      options.demo_arguments.push_back(argument);
      continue;
    }
    // --NAME VALUE or --NAME=VALUE, as GNU programs take them.
    const char* equals = std::strchr(argument, '=');
    const std::string name = equals ? std::string(argument, static_cast<size_t>(equals - argument))
                                    : std::string(argument);
    if (const ValueOption* option = value_option(name)) {
      if (!equals && i + 1 == argc) usage_error(name + " needs " + option->value);
      const char* text = equals ? equals + 1 : argv[++i];
      if (!option->store(text, &options))
        usage_error(name + " takes " + option->value + ", not '" + text + "'");
      continue;
    }
    const bool flag = name == "-h" || name == "--help" || name == "--version" ||
                      name == "--fullscreen";
    if (!flag) usage_error("unknown option '" + name + "'");
    if (equals) usage_error(name + " takes no value");
    if (name == "-h" || name == "--help") print_help();
    if (name == "--version") {
      std::printf("vantre %s\n", VANTRE_VERSION);
      std::exit(0);
    }
    options.display.fullscreen = true;
  }
  options.demo_arguments.push_back(nullptr);
  return options;
}
