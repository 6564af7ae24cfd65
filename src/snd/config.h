#pragma once
// The settings snd_init opens the device with, and the choices the setup screen offers.
#include <array>
#include <string>

enum class SndOutputMode { mono_8bit, stereo_8bit, mono_16bit, stereo_16bit };
enum class SndQuality { nearest, linear, spline };  // the player's interpolation

struct SndConfig {
  int device = -1;   // index into the device list, -1 while none is chosen
  int rate = 44100;  // mixing rate in Hz
  SndOutputMode mode = SndOutputMode::stereo_16bit;
  SndQuality quality = SndQuality::linear;
  int buffer_frames = 1024;  // length of the device's buffer in sample frames

  bool operator==(const SndConfig&) const = default;
};

constexpr std::array<int, 7> snd_rates = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr std::array<SndOutputMode, 4> snd_modes = {
    SndOutputMode::mono_8bit, SndOutputMode::stereo_8bit, SndOutputMode::mono_16bit,
    SndOutputMode::stereo_16bit};
constexpr std::array<SndQuality, 3> snd_qualities = {SndQuality::nearest, SndQuality::linear,
                                                     SndQuality::spline};
constexpr std::array<int, 5> snd_buffer_lengths = {256, 512, 1024, 2048, 4096};

constexpr bool is_16bit(SndOutputMode mode) {
  return mode == SndOutputMode::mono_16bit || mode == SndOutputMode::stereo_16bit;
}
constexpr bool is_stereo(SndOutputMode mode) {
  return mode == SndOutputMode::stereo_8bit || mode == SndOutputMode::stereo_16bit;
}
constexpr int frame_bytes(SndOutputMode mode) {
  return (is_16bit(mode) ? 2 : 1) * (is_stereo(mode) ? 2 : 1);
}

const char* mode_name(SndOutputMode mode);     // "16-bit stereo"
const char* quality_name(SndQuality quality);  // "Linear interpolation"
const char* quality_word(SndQuality quality);  // "linear"

// The settings the viewer chose before the sound system starts (its settings file, its command
// line): snd_startup begins from them, and detection tries only the device they name.
struct SndPreferences {
  SndConfig config;    // the rate, mode, quality and buffer; its device is not used
  std::string device;  // a device's label; empty: detection probes every device
};

SndPreferences& snd_preferences();

// The settings in force: what detection or the setup screen chose, used by snd_init.
SndConfig& snd_config();
