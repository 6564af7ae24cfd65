#include "snd/native/output.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "snd/errors.h"

namespace {

// Holds the device lock for a scope; a no-op for the silent device.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

int player_format(SndOutputMode mode) {
  return (is_16bit(mode) ? 0 : XMP_FORMAT_8BIT) | (is_stereo(mode) ? 0 : XMP_FORMAT_MONO);
}

int player_interpolation(SndQuality quality) {
  switch (quality) {
    case SndQuality::nearest: return XMP_INTERP_NEAREST;
    case SndQuality::linear: return XMP_INTERP_LINEAR;
    case SndQuality::spline: return XMP_INTERP_SPLINE;
  }
  return XMP_INTERP_LINEAR;
}

// Adds `part` into `sum`, both signed samples of one format, saturating at the format's rails.
template <typename Sample>
void mix_into(Uint8* sum, const Uint8* part, int length) {
  constexpr int low = std::numeric_limits<Sample>::min();
  constexpr int high = std::numeric_limits<Sample>::max();
  for (int at = 0; at + static_cast<int>(sizeof(Sample)) <= length; at += sizeof(Sample)) {
    Sample a, b;
    std::memcpy(&a, sum + at, sizeof a);
    std::memcpy(&b, part + at, sizeof b);
    const Sample mixed = static_cast<Sample>(std::clamp(a + b, low, high));
    std::memcpy(sum + at, &mixed, sizeof mixed);
  }
}

// Scales every sample of `buffer` by percent / 100, truncating toward zero.
template <typename Sample>
void scale(Uint8* buffer, int length, int percent) {
  for (int at = 0; at + static_cast<int>(sizeof(Sample)) <= length; at += sizeof(Sample)) {
    Sample sample;
    std::memcpy(&sample, buffer + at, sizeof sample);
    sample = static_cast<Sample>(sample * percent / 100);
    std::memcpy(buffer + at, &sample, sizeof sample);
  }
}

}  // namespace

SDL_AudioSpec requested_audio_format(const SndConfig& config) {
  SDL_AudioSpec audio_format{};
  audio_format.freq = config.rate;
  audio_format.format = is_16bit(config.mode) ? AUDIO_S16SYS : AUDIO_S8;
  audio_format.channels = is_stereo(config.mode) ? 2 : 1;
  audio_format.samples = static_cast<Uint16>(config.buffer_frames);
  return audio_format;
}

std::unique_ptr<SndOutput> SndOutput::open(const SndDevice& device, const SndConfig& config) {
  std::unique_ptr<SndOutput> output(new SndOutput(config));
  if (device.silent) return output;
  SDL_AudioSpec audio_format = requested_audio_format(config);
  // SDL's dummy driver plays to nothing, sleeping a buffer's length between two: the longest
  // buffer wakes its thread least, and no one hears the latency.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::string_view(driver) == "dummy") {
    audio_format.samples = static_cast<Uint16>(snd_buffer_lengths.back());
  }
  audio_format.callback = fill;
  audio_format.userdata = output.get();
  // No changes allowed: SDL converts whatever the device needs, so the module is mixed at
  // exactly the settings the viewer chose.
  SDL_AudioSpec obtained{};
  output->device_ = SDL_OpenAudioDevice(device.sdl_name ? device.sdl_name->c_str() : nullptr, 0,
                                        &audio_format, &obtained, 0);
  if (!output->device_) {
    snd_fail(SndError::device_open);
    return nullptr;
  }
  output->scratch_.resize(obtained.size);
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SndOutput::~SndOutput() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  device_ = 0;
  for (int index = 0; index < snd_max_plays; ++index) end_play(index);
}

int32_t SndOutput::play(xmp_context player, bool loop, SeekPoints* points) {
  for (const Play& play : plays_) {
    if (play.player == player) return snd_fail(SndError::module_playing);
  }
  const auto free_play =
      std::find_if(plays_.begin(), plays_.end(), [](const Play& play) { return !play.player; });
  if (free_play == plays_.end()) return snd_fail(SndError::no_free_handle);
  // The player is not in the set yet, so the audio thread does not touch it here.
  const PlayerSettings settings = player_settings(loop);
  if (xmp_start_player(player, settings.rate, settings.format) != 0) {
    return snd_fail(SndError::player_start);
  }
  xmp_set_player(player, XMP_PLAYER_INTERP, settings.interpolation);
  {
    DeviceLock lock(device_);
    *free_play = Play{player, settings.loops, 0, points};
  }
  return static_cast<int32_t>(free_play - plays_.begin()) + 1;
}

bool SndOutput::stop(int32_t handle) {
  if (handle < 1 || handle > snd_max_plays || !plays_[handle - 1].player) {
    return snd_fail(SndError::bad_play_handle);
  }
  end_play(handle - 1);
  return true;
}

void SndOutput::stop_player(xmp_context player) {
  for (int index = 0; index < snd_max_plays; ++index) {
    if (plays_[index].player == player) end_play(index);
  }
}

SndOutput::Play* SndOutput::find_play(xmp_context player) {
  const auto found = std::find_if(plays_.begin(), plays_.end(),
                                  [player](const Play& play) { return play.player == player; });
  return found == plays_.end() ? nullptr : &*found;
}

int64_t SndOutput::position(xmp_context player) const {
  DeviceLock lock(device_);
  for (const Play& play : plays_) {
    if (play.player == player) return play.position;
  }
  return -1;
}

bool SndOutput::replace(xmp_context old_player, xmp_context new_player, int64_t position) {
  Play* play = find_play(old_player);
  if (!play) return false;
  {
    DeviceLock lock(device_);
    play->player = new_player;
    play->position = position;
  }
  xmp_end_player(old_player);
  return true;
}

bool SndOutput::skip(xmp_context player, int64_t frames) {
  Play* play = find_play(player);
  if (!play) return false;
  DeviceLock lock(device_);
  render_and_drop(player, player_settings(play->loops == 0), frames);
  play->position += frames;
  return true;
}

PlayerSettings SndOutput::player_settings(bool loop) const {
  return {config_.rate, player_format(config_.mode), player_interpolation(config_.quality),
          loop ? 0 : 1};
}

void SndOutput::end_play(int index) {
  xmp_context player = plays_[index].player;
  if (!player) return;
  {
    DeviceLock lock(device_);
    plays_[index] = Play{};
  }
  // Out of the set: the audio thread no longer reaches it.
  xmp_end_player(player);
}

void SndOutput::set_volume(int percent) {
  DeviceLock lock(device_);
  volume_ = std::clamp(percent, 0, 100);
}

void SndOutput::pause(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SDLCALL SndOutput::fill(void* output, Uint8* stream, int length) {
  static_cast<SndOutput*>(output)->render(stream, length);
}

// Runs on SDL's audio thread with the device lock held. One play is rendered straight into
// the stream, so what reaches the device is exactly the player's output; more are mixed. Then
// the mixing volume scales the whole.
void SndOutput::render(Uint8* stream, int length) {
  const int frame_length = frame_bytes(config_.mode);
  const auto play_into = [frame_length](Play& play, Uint8* buffer, int bytes) {
    // At the end of a single pass the player stops writing: that is silence.
    if (xmp_play_buffer(play.player, buffer, bytes, play.loops) != 0) std::memset(buffer, 0, bytes);
    play.position += bytes / frame_length;
    if (play.points) play.points->reached(play.position);
  };
  bool first = true;
  for (Play& play : plays_) {
    if (!play.player) continue;
    if (first) {
      play_into(play, stream, length);
      first = false;
      continue;
    }
    for (int done = 0; done < length;) {
      const int bytes = std::min(length - done, static_cast<int>(scratch_.size()));
      play_into(play, scratch_.data(), bytes);
      if (is_16bit(config_.mode)) {
        mix_into<int16_t>(stream + done, scratch_.data(), bytes);
      } else {
        mix_into<int8_t>(stream + done, scratch_.data(), bytes);
      }
      done += bytes;
    }
  }
  if (first) std::memset(stream, 0, length);  // signed samples: silence is 0
  if (volume_ == 100) return;
  if (is_16bit(config_.mode)) {
    scale<int16_t>(stream, length, volume_);
  } else {
    scale<int8_t>(stream, length, volume_);
  }
}
