#pragma once
// What the browser's sound system holds between calls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class SoundDevice { none, page_audio, silent };

struct SndModule {
  std::string name;
  std::vector<uint8_t> bytes;  // the whole file
};

struct SoundState {
  bool started = false;
  bool initialised = false;
  SoundDevice device = SoundDevice::none;
  std::vector<std::unique_ptr<SndModule>> modules;  // loaded and not freed
  const SndModule* playing = nullptr;               // the module that plays, handle 1
  bool music_playing = false;                       // the page plays the music
  double music_start_ms = 0;                        // when its first sample is heard
};

extern SoundState sound;
