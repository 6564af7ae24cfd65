#pragma once
// The devices the sound system can play on: the host's audio outputs as SDL lists them, then
// the silent "No Sound" device, which always answers.
#include <optional>
#include <string>
#include <vector>

#include "snd/config.h"

struct SndDevice {
  std::string label;                    // what the setup screen shows
  std::optional<std::string> sdl_name;  // the name to open; nullopt: SDL's default output
  bool silent = false;                  // "No Sound": nothing is opened
};

// The list for this host; `audio_available` tells whether SDL's audio subsystem is up.
std::vector<SndDevice> list_devices(bool audio_available);
