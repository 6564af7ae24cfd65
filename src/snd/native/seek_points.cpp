#include "snd/native/seek_points.h"

#include <algorithm>

namespace {

constexpr int64_t build_part_frames = 65536;  // rendered between two looks at a stop

}  // namespace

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
  int64_t target = sample;
  {
    std::lock_guard lock(mutex_);
    seeking_ = true;
    if (period_) target = period_->earliest_alike(sample);
    const int64_t last = std::min<int64_t>(target / spacing(), static_cast<int64_t>(points_.size()) - 1);
    for (int64_t k = last; k >= 0 && !player; --k) {
      if (!points_[k]) continue;
      player = points_[k];
      points_[k] = nullptr;
      from = k * spacing();
    }
  }
  wake_.notify_all();
  if (!player) player = start_player(module_, settings_);  // no point below: from the start
  if (player) render_and_drop(player, settings_, target - from);
  return player;
}

void SeekPoints::reached(int64_t sample) {
  const int64_t before = reached_.exchange(sample);
  if (before / spacing() == sample / spacing()) return;
  // Under the lock, so that the thread cannot miss it between its test and its wait.
  { std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

std::optional<SongPeriod> SeekPoints::searched_period() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return searched_ || stopping_; });
  return period_;
}

bool SeekPoints::searching_due() const {
  return !searched_ && (seeking_ || reached_ >= int64_t{period_search_after_s} * settings_.rate);
}

int SeekPoints::missing_point() const {
  if (!searched_) return -1;
  int64_t wanted;
  if (period_) {
    if (!seeking_) return -1;
    // Up to the end of the first loop: every later sample plays as one before it.
    wanted = (period_->from + period_->length + spacing() - 1) / spacing();
  } else {
    wanted = (reached_ + int64_t{seek_points_ahead_s} * settings_.rate) / spacing() + 1;
  }
  wanted = std::min<int64_t>(wanted, seek_point_limit);
  for (int64_t k = 0; k < wanted; ++k) {
    if (k >= static_cast<int64_t>(points_.size()) || !points_[k]) return static_cast<int>(k);
  }
  return -1;
}

xmp_context SeekPoints::render_point(int k) {
  xmp_context point = start_player(module_, settings_);
  for (int64_t left = k * spacing(); point && left > 0; left -= build_part_frames) {
    if (stopping_) {
      xmp_free_context(point);
      return nullptr;
    }
    render_and_drop(point, settings_, std::min(left, build_part_frames));
  }
  return point;
}

// The thread: the period search when it falls due, then the lowest point missing, rendered
// from the module's start in parts, so that a stop waits for one part at most.
void SeekPoints::build() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || searching_due() || missing_point() >= 0; });
    if (stopping_) return;
    if (searching_due()) {
      lock.unlock();
      // Only a looping play repeats itself.
      auto found = settings_.loops == 0 ? find_song_period(module_, settings_, &stopping_)
                                        : std::nullopt;
      lock.lock();
      period_ = found;
      searched_ = true;
      wake_.notify_all();
      continue;
    }
    const int k = missing_point();
    lock.unlock();
    xmp_context point = render_point(k);
    lock.lock();
    if (stopping_) {
      if (point) xmp_free_context(point);
      return;
    }
    if (!point) {
      // libxmp refuses the module: no points, every seek renders from the start.
      wake_.wait(lock, [this] { return stopping_.load(); });
      return;
    }
    if (points_.size() <= static_cast<size_t>(k)) points_.resize(k + 1, nullptr);
    points_[k] = point;
  }
}
