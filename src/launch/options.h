#pragma once
// The program's command line, read before anything else: the options of the launcher and the
// arguments left for the demo, whose entry point looks only at their count.
#include <string>
#include <vector>

#include "pc/exit_codes.h"
#include "viewer/settings_text.h"

struct LaunchOptions {
  std::string data_folder;  // --data DIR; empty: search for it
  // --fullscreen, --window WxH, --scale, --aspect, --shots, --volume, --mute, --audio-device,
  // in the order given; each overrides the settings file and the remembered state.
  std::vector<SettingAssignment> settings;
  std::string config_file;  // --config FILE; empty: the viewer's own settings file
  bool no_config = false;   // --no-config: no settings file read, no state read or written
  bool print_config = false;        // --print-config: print the defaults as a settings file
  bool list_audio_devices = false;  // --list-audio-devices: print the devices' names
  // The program name and every argument that is no option, then a null: the demo's argv.
  std::vector<char*> demo_arguments;
};

// Reads the command line; an option's value is the next argument or follows "=" in its own.
// --help and --version print and exit 0 (--print-config and --list-audio-devices are left to
// the caller, which knows the sound system); an argument beginning with "--" that is no
// option, an option without its value or with a bad one prints one line on standard error and
// exits with usage_exit_code. Every other argument is left for the demo.
LaunchOptions parse_options(int argc, char** argv);
