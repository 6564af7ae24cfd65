#pragma once
// Players of one module parked at known samples, from which the music at any sample is reached
// exactly: a player started afresh and rendered from the nearest point below, what it renders
// on the way dropped. libxmp's state cannot be copied, so each point is a player of its own,
// rendered from the module's start by a thread in the background; a point handed out is
// rendered again.
//
// A show that never seeks renders nothing for it but one search for the song's period (see
// song_period.h), once the music has played period_search_after_s seconds: from then on a seek
// anywhere starts within the song's first pass and one loop. Points are built from the first
// seek on: for a song whose period is known, every seek_point_spacing_s seconds up to the end
// of that first loop, which every later sample plays as; for any other, up to
// seek_points_ahead_s beyond the furthest sample the music has reached, seek_point_limit at
// most, from the search on.
#include <xmp.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "snd/native/module_player.h"
#include "snd/native/song_period.h"

constexpr int seek_point_spacing_s = 20;
constexpr int seek_points_ahead_s = 120;
constexpr size_t seek_point_limit = 24;
constexpr int period_search_after_s = 4 * seek_point_spacing_s;

class SeekPoints {
 public:
  // The points of `module` (an XM file's bytes libxmp accepts) at `settings`; the thread starts
  // and waits.
  SeekPoints(std::vector<uint8_t> module, const PlayerSettings& settings);
  // Stops the thread and frees every point.
  ~SeekPoints();
  SeekPoints(const SeekPoints&) = delete;
  SeekPoints& operator=(const SeekPoints&) = delete;

  // A started player exactly at sample frame `sample` (>= 0), the caller's to free; null when
  // libxmp refuses the module.
  xmp_context player_at(int64_t sample);
  // The music has reached `sample`. Any thread; it takes the lock only when the sample passes
  // a multiple of the points' spacing.
  void reached(int64_t sample);
  // Waits for the period search, which the first seek begins if the music has not, and gives
  // what it found.
  std::optional<SongPeriod> searched_period();

 private:
  int64_t spacing() const { return int64_t{seek_point_spacing_s} * settings_.rate; }
  // Whether the thread has work; with the lock held.
  bool searching_due() const;
  // The first point missing that is wanted, or -1 for none; with the lock held.
  int missing_point() const;
  // Renders point `k` from the module's start; null when stopped or refused.
  xmp_context render_point(int k);
  void build();

  const std::vector<uint8_t> module_;
  const PlayerSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<xmp_context> points_;  // point k at sample k x spacing(); null while missing
  std::atomic<int64_t> reached_{0};
  std::atomic<bool> stopping_{false};
  bool seeking_ = false;           // a seek has come
  bool searched_ = false;          // the period search is over
  std::optional<SongPeriod> period_;
  std::thread thread_;
};
