#pragma once
// Where a looping song repeats itself. libxmp says where the song loops; that the music is the
// same from there on is found by rendering it: each tick's samples are compared, by a 64-bit
// hash, with those of the tick one loop earlier, until a whole loop has come out the same.
// Then a player at any sample beyond the start of the repetition plays exactly what a player
// one loop earlier plays, for ever, as libxmp's state there is the same.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "snd/native/module_player.h"

struct SongPeriod {
  int64_t from;    // the first sample frame of the repetition
  int64_t length;  // the loop's length in sample frames

  // The earliest sample frame from which the song plays on exactly as from `sample`.
  int64_t earliest_alike(int64_t sample) const {
    return sample < from + length ? sample : from + (sample - from) % length;
  }
};

// The period of `module` looping at `settings` (their loop count is ignored), found within
// `music_limit_s` seconds of music; none when the song does not loop, or does not repeat
// itself exactly from one loop to the next, or libxmp refuses it, or `stop` (optional) is set
// meanwhile.
std::optional<SongPeriod> find_song_period(const std::vector<uint8_t>& module,
                                           const PlayerSettings& settings,
                                           const std::atomic<bool>* stop = nullptr,
                                           int music_limit_s = 1200);
