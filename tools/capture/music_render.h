#pragma once
// The show's music as the demo plays it, rendered offline: the module through libxmp at 48 kHz,
// signed 16-bit stereo, linear interpolation, looping from its restart position, from the
// first sample on; from the sample where the show stops the music, silence.
#include <xmp.h>

#include <cstdint>
#include <memory>
#include <string>

class MusicRender {
 public:
  // Loads the module at `path`; null with `error` set when it cannot be loaded.
  static std::unique_ptr<MusicRender> open(const std::string& path, std::string* error);
  ~MusicRender();
  MusicRender(const MusicRender&) = delete;
  MusicRender& operator=(const MusicRender&) = delete;

  // Samples from `sample` on are silence (the music stopped); INT64_MAX by default.
  void stop_at(int64_t sample) { stop_at_ = sample; }

  // Renders the next `count` stereo samples (2 x count values) into `out`, going on where the
  // last call ended; the first call starts at sample 0.
  void render(int16_t* out, int64_t count);

  // Renders and drops the next `count` samples.
  void skip(int64_t count);

  int64_t position() const { return position_; }

 private:
  explicit MusicRender(xmp_context player) : player_(player) {}
  xmp_context player_;
  int64_t position_ = 0;
  int64_t stop_at_ = INT64_MAX;
};
