#pragma once
// Players of one module parked at known samples, from which the music at any sample is reached
// exactly: a player started afresh and rendered from the nearest point below, what it renders
// on the way dropped. libxmp's state cannot be copied, so each point is a player of its own,
// rendered from the module's start by a thread in the background; a point handed out is
// rendered again. The points lie every seek_point_spacing_s seconds, up to
// seek_points_ahead_s beyond the furthest sample the music has reached, seek_point_limit at
// most.
#include <xmp.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

constexpr int seek_point_spacing_s = 20;
constexpr int seek_points_ahead_s = 120;
constexpr size_t seek_point_limit = 24;

// How the module is played: xmp_start_player's rate and format, the interpolation, and
// xmp_play_buffer's loop count (0 for ever, 1 for one pass).
struct PlayerSettings {
  int rate;
  int format;
  int interpolation;
  int loops;
};

// A started player of `module` at its first sample; null when libxmp refuses it.
xmp_context start_player(const std::vector<uint8_t>& module, const PlayerSettings& settings);

// Renders and drops `frames` sample frames of `player`.
void render_and_drop(xmp_context player, const PlayerSettings& settings, int64_t frames);

class SeekPoints {
 public:
  // The points of `module` (an XM file's bytes libxmp accepts) at `settings`; the thread starts.
  SeekPoints(std::vector<uint8_t> module, const PlayerSettings& settings);
  // Stops the thread and frees every point.
  ~SeekPoints();
  SeekPoints(const SeekPoints&) = delete;
  SeekPoints& operator=(const SeekPoints&) = delete;

  // A started player exactly at sample frame `sample` (>= 0), the caller's to free; null when
  // libxmp refuses the module.
  xmp_context player_at(int64_t sample);
  // The music has reached `sample`: points are kept up to seek_points_ahead_s beyond it. Any
  // thread; it takes no lock.
  void reached(int64_t sample);

 private:
  int64_t spacing() const { return int64_t{seek_point_spacing_s} * settings_.rate; }
  // The first point missing that is wanted, or -1 for none; with the lock held.
  int missing_point() const;
  void build();

  const std::vector<uint8_t> module_;
  const PlayerSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<xmp_context> points_;  // point k at sample k x spacing(); null while missing
  std::atomic<int64_t> reached_{0};
  bool stopping_ = false;
  std::thread thread_;
};
