#include "snd/native/song_period.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>

namespace {

struct Tick {
  int64_t start;  // its first sample frame
  int64_t frames;
  uint64_t hash;
};

uint64_t hash_of(const uint8_t* bytes, size_t size) {
  uint64_t hash = 0x9E3779B97F4A7C15u ^ size;
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  for (; at < size; ++at) hash = (hash ^ bytes[at]) * 0x100000001B3u;
  return hash ^ (hash >> 29);
}

// The ticks rendered so far and the run of them that repeats the ticks a loop earlier.
class Repetition {
 public:
  // Looks at every tick from `next_` on against the tick `length` sample frames earlier; true
  // once a whole loop's length of them has come out the same.
  bool proven(int64_t length) {
    for (; next_ < ticks_.size(); ++next_) {
      const Tick& tick = ticks_[next_];
      if (tick.start - length < 0 || !same_as_earlier(tick, length)) {
        run_start_ = -1;
        continue;
      }
      if (run_start_ < 0) run_start_ = tick.start;
      if (tick.start + tick.frames - run_start_ >= length) return true;
    }
    return false;
  }
  int64_t run_start() const { return run_start_; }
  void add(const Tick& tick) { ticks_.push_back(tick); }

 private:
  bool same_as_earlier(const Tick& tick, int64_t length) const {
    const auto earlier = std::lower_bound(
        ticks_.begin(), ticks_.end(), tick.start - length,
        [](const Tick& t, int64_t start) { return t.start < start; });
    return earlier != ticks_.end() && earlier->start == tick.start - length &&
           earlier->frames == tick.frames && earlier->hash == tick.hash;
  }

  std::vector<Tick> ticks_;
  size_t next_ = 0;
  int64_t run_start_ = -1;
};

}  // namespace

std::optional<SongPeriod> find_song_period(const std::vector<uint8_t>& module,
                                           const PlayerSettings& settings,
                                           const std::atomic<bool>* stop, int music_limit_s) {
  xmp_context player = start_player(module, settings);
  if (!player) return std::nullopt;
  const int64_t frame_bytes = frame_bytes_of(settings.format);
  const int64_t limit = int64_t{music_limit_s} * settings.rate;
  Repetition repetition;
  std::optional<SongPeriod> period;
  int64_t loop_start[3] = {0, -1, -1};  // where each pass begins: libxmp's loop count
  xmp_frame_info info;
  for (int64_t at = 0; at < limit && !(stop && *stop) && xmp_play_frame(player) == 0;) {
    xmp_get_frame_info(player, &info);
    // A loop not followed by the next one within the limit is no repetition: a third pass
    // without a proof means the music changes from pass to pass.
    if (info.loop_count >= 3 || info.buffer_size <= 0) break;
    if (info.loop_count > 0 && loop_start[info.loop_count] < 0) loop_start[info.loop_count] = at;
    const Tick tick{at, info.buffer_size / frame_bytes,
                    hash_of(static_cast<const uint8_t*>(info.buffer),
                            static_cast<size_t>(info.buffer_size))};
    repetition.add(tick);
    at += tick.frames;
    if (loop_start[2] < 0) continue;
    const int64_t length = loop_start[2] - loop_start[1];
    if (length > 0 && repetition.proven(length)) {
      period = SongPeriod{repetition.run_start() - length, length};
      break;
    }
  }
  xmp_free_context(player);
  return period;
}
