#include "snd/native/seek_points.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {

constexpr int64_t render_chunk_frames = 4096;

int frame_bytes_of(int format) {
  return ((format & XMP_FORMAT_8BIT) ? 1 : 2) * ((format & XMP_FORMAT_MONO) ? 1 : 2);
}

}  // namespace

xmp_context start_player(const std::vector<uint8_t>& module, const PlayerSettings& settings) {
  xmp_context player = xmp_create_context();
  if (!player) return nullptr;
  if (xmp_load_module_from_memory(player, module.data(), static_cast<long>(module.size())) != 0 ||
      xmp_start_player(player, settings.rate, settings.format) != 0) {
    xmp_free_context(player);
    return nullptr;
  }
  xmp_set_player(player, XMP_PLAYER_INTERP, settings.interpolation);
  return player;
}

void render_and_drop(xmp_context player, const PlayerSettings& settings, int64_t frames) {
  std::array<uint8_t, render_chunk_frames * 4> scratch;
  const int64_t frame_bytes = frame_bytes_of(settings.format);
  while (frames > 0) {
    const int64_t part = std::min(frames, render_chunk_frames);
    // libxmp gives the same samples however the stream is cut into calls; a single pass
    // that has ended renders nothing more.
    if (xmp_play_buffer(player, scratch.data(), static_cast<int>(part * frame_bytes),
                        settings.loops) != 0) {
      return;
    }
    frames -= part;
  }
}

SeekPoints::SeekPoints(std::vector<uint8_t> module, const PlayerSettings& settings)
    : module_(std::move(module)), settings_(settings), thread_([this] { build(); }) {}

SeekPoints::~SeekPoints() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  for (xmp_context point : points_) {
    if (point) xmp_free_context(point);
  }
}

xmp_context SeekPoints::player_at(int64_t sample) {
  xmp_context player = nullptr;
  int64_t from = 0;
  {
    std::lock_guard lock(mutex_);
    const int64_t last = std::min<int64_t>(sample / spacing(), static_cast<int64_t>(points_.size()) - 1);
    for (int64_t k = last; k >= 0 && !player; --k) {
      if (!points_[k]) continue;
      player = points_[k];
      points_[k] = nullptr;
      from = k * spacing();
    }
  }
  wake_.notify_all();
  if (!player) player = start_player(module_, settings_);  // no point below: from the start
  if (player) render_and_drop(player, settings_, sample - from);
  return player;
}

void SeekPoints::reached(int64_t sample) {
  const int64_t before = reached_.exchange(sample);
  if (before / spacing() != sample / spacing()) wake_.notify_all();
}

int SeekPoints::missing_point() const {
  const int64_t wanted =
      std::min<int64_t>((reached_ + int64_t{seek_points_ahead_s} * settings_.rate) / spacing() + 1,
                        seek_point_limit);
  for (int64_t k = 0; k < wanted; ++k) {
    if (k >= static_cast<int64_t>(points_.size()) || !points_[k]) return static_cast<int>(k);
  }
  return -1;
}

// The thread: renders the lowest point missing from the module's start, in parts, so that a
// stop waits for one part at most.
void SeekPoints::build() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A wake-up from reached() can come between the test and the wait, as it takes no lock:
    // the thread looks again once a second.
    while (!stopping_ && missing_point() < 0) wake_.wait_for(lock, std::chrono::seconds(1));
    if (stopping_) return;
    const int k = missing_point();
    lock.unlock();
    xmp_context point = start_player(module_, settings_);
    for (int64_t left = k * spacing(); point && left > 0;) {
      const int64_t part = std::min(left, 16 * render_chunk_frames);
      render_and_drop(point, settings_, part);
      left -= part;
      lock.lock();
      const bool stop = stopping_;
      lock.unlock();
      if (stop) break;
    }
    lock.lock();
    if (!point || stopping_) {
      if (point) xmp_free_context(point);
      if (stopping_) return;
      // libxmp refuses the module: no points, every seek renders from the start.
      wake_.wait(lock, [this] { return stopping_; });
      return;
    }
    if (points_.size() <= static_cast<size_t>(k)) points_.resize(k + 1, nullptr);
    points_[k] = point;
  }
}
