#pragma once
// The open output: the chosen device at the chosen settings, and the modules playing on it.
// SDL's audio thread renders the playing modules into the device's buffer; the main thread
// changes the set of plays only under the device lock, so each module's player is used by one
// thread at a time. The silent device opens nothing: its plays run on no clock and make no sound.
#include <SDL.h>
#include <xmp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "snd/config.h"
#include "snd/native/devices.h"
#include "snd/native/seek_points.h"

constexpr int snd_max_plays = 16;

// The audio format to ask SDL for: `config`'s rate, sample format, channels and buffer length;
// no callback.
SDL_AudioSpec requested_audio_format(const SndConfig& config);

class SndOutput {
 public:
  // Opens `device` at `config`'s settings and starts it; null with the error recorded.
  static std::unique_ptr<SndOutput> open(const SndDevice& device, const SndConfig& config);
  // Closes the device, after which no callback runs, and ends every play.
  ~SndOutput();
  SndOutput(const SndOutput&) = delete;
  SndOutput& operator=(const SndOutput&) = delete;

  // Starts `player`'s module from its first position; with `loop` it goes on from its restart
  // position at each end, else it falls silent. `points` (optional) hear how far it got. A play
  // handle 1..16, or 0 with the error recorded.
  int32_t play(xmp_context player, bool loop, SeekPoints* points = nullptr);
  // Ends the play `handle`; false with the error recorded when no module plays there.
  bool stop(int32_t handle);
  // Ends the play of `player`, if it plays.
  void stop_player(xmp_context player);
  // The sample frame the play of `player` has reached, or -1 when it does not play.
  int64_t position(xmp_context player) const;
  // The play of `old_player` goes on with `new_player`, a player started at the output's
  // settings and rendered up to sample frame `position`, from the next buffer on. False when
  // `old_player` does not play; else `old_player` is ended, out of the audio thread's reach.
  bool replace(xmp_context old_player, xmp_context new_player, int64_t position);
  // The play of `player` skips `frames` sample frames ahead, rendered and dropped under the
  // device lock. False when `player` does not play.
  bool skip(xmp_context player, int64_t frames);
  // How the output plays a module: its rate, format and interpolation, looping or not.
  PlayerSettings player_settings(bool loop) const;
  // The mixing volume: every sample the device gets scaled by `percent` (0..100) / 100.
  void set_volume(int percent);
  // Holds the device where it is, the modules at their positions, and lets it go on.
  void pause(bool paused);

 private:
  struct Play {
    xmp_context player = nullptr;
    int loops = 0;  // xmp_play_buffer's loop count: 0 for ever, 1 for one pass
    int64_t position = 0;  // sample frames rendered since the play began
    SeekPoints* points = nullptr;
  };
  Play* find_play(xmp_context player);

  explicit SndOutput(const SndConfig& config) : config_(config) {}
  static void SDLCALL fill(void* output, Uint8* stream, int length);
  void render(Uint8* stream, int length);
  void end_play(int index);

  SndConfig config_;
  SDL_AudioDeviceID device_ = 0;  // 0 for the silent device
  std::array<Play, snd_max_plays> plays_{};
  std::vector<Uint8> scratch_;  // one module's part while several are mixed
  int volume_ = 100;            // percent; changed under the device lock
};

// The output of the initialised sound system: null before snd_init and after snd_close.
SndOutput* snd_output();
