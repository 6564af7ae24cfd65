// Measures the display's refresh rate from the VGA's input status register, as a sound card
// driver did: it times a run of vertical retrace starts. They are timed by the machine's clock
// at the reads that saw them, as a driver polling with interrupts off timed them: the host's
// delays in waking the poll, milliseconds long on a loaded host, are no part of the display's
// timing.
#include "snd/refresh_rate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/ports.h"

namespace {

constexpr int measured_starts = 7;  // 6 frames: about 86 ms at 70 Hz
constexpr int64_t measurement_limit_ns = 2'000'000'000;
constexpr uint32_t lowest_rate = 35000;  // milli-Hz
constexpr uint32_t highest_rate = 250000;

// The VGA's line: 800 dots of its 25.175 MHz dot clock.
constexpr uint64_t dot_clock_hz = 25'175'000;
constexpr uint64_t dots_per_line = 800;
constexpr double line_ns = 1e9 * dots_per_line / dot_clock_hz;
constexpr double line_tolerance = 0.25;  // lines

std::optional<MeasuredRefresh> measurement;

bool in_retrace() { return (inp(input_status_port) & status_vertical_retrace) != 0; }

// A run of polls of its own, with a limit on the time it may take, that its caller may also
// end at any read. A pause between two reads longer than any frame (the process was stopped,
// Ctrl-Z and fg) breaks the run: the starts seen before it say nothing about those after it,
// and the pause is not the display's time.
class RetracePoll {
 public:
  enum class Seen { state, given_up, broken };

  explicit RetracePoll(const std::atomic<bool>* stop) : stop_(stop) {}

  // Polls until the retrace bit reads `state`.
  Seen wait_for(bool state) {
    while (in_retrace() != state) {
      const int64_t now = machine_time_ns();
      const int64_t pause = now - last_read_ns_;
      last_read_ns_ = now;
      if (pause > longest_pause_ns) return Seen::broken;
      polled_ns_ += pause;
      if (polled_ns_ >= measurement_limit_ns || (stop_ && stop_->load())) return Seen::given_up;
    }
    const int64_t now = machine_time_ns();
    const bool broken = now - last_read_ns_ > longest_pause_ns;
    last_read_ns_ = now;
    return broken ? Seen::broken : Seen::state;
  }

 private:
  static constexpr int64_t longest_pause_ns = 100'000'000;
  const std::atomic<bool>* stop_;
  int64_t last_read_ns_ = machine_time_ns();
  int64_t polled_ns_ = 0;
};

// Frame k of a run of starts begins at_zero + k * slope ns after its first start.
struct FrameLine {
  double at_zero;
  double slope;
};

// How long after its frame's start on `line` a start at `at` ns in frame `frame` was seen.
double lateness(const FrameLine& line, double at, int64_t frame) {
  return at - (line.at_zero + line.slope * static_cast<double>(frame));
}

// The line below every start (start i at `at`[i] ns, in frame `frame`[i]) that lies highest
// under the middle of the run: the lower hull's edge there, through two of the least late.
std::optional<FrameLine> lower_line(const std::vector<double>& at,
                                    const std::vector<int64_t>& frame) {
  constexpr double rounding = 1.0;  // ns
  const double middle = static_cast<double>(frame.front() + frame.back()) / 2;
  std::optional<FrameLine> best;
  double best_height = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    for (size_t j = i + 1; j < at.size(); ++j) {
      if (frame[j] <= frame[i]) continue;
      const double slope = (at[j] - at[i]) / static_cast<double>(frame[j] - frame[i]);
      const FrameLine line{at[i] - slope * static_cast<double>(frame[i]), slope};
      bool below_all = true;
      for (size_t m = 0; m < at.size() && below_all; ++m) {
        below_all = lateness(line, at[m], frame[m]) >= -rounding;
      }
      const double height = line.at_zero + line.slope * middle;
      if (slope > 0 && below_all && (!best || height > best_height)) {
        best = line;
        best_height = height;
      }
    }
  }
  return best;
}

// The frame's length by least squares over the starts that lie within `close_ns` of the lower
// line, those the host woke the poll for without delay (their wake-ups differ by microseconds;
// a delayed one by up to milliseconds); the line's own slope where they span too few frames.
double least_late_slope(const std::vector<double>& at, const std::vector<int64_t>& frame,
                        const FrameLine& line) {
  constexpr double close_ns = 30'000;
  std::vector<size_t> close;
  for (size_t i = 0; i < at.size(); ++i) {
    if (lateness(line, at[i], frame[i]) <= close_ns) close.push_back(i);
  }
  if (close.size() < 2 || frame[close.back()] - frame[close.front()] < 3) return line.slope;
  double mean_frame = 0, mean_at = 0;
  for (size_t i : close) {
    mean_frame += static_cast<double>(frame[i]);
    mean_at += at[i];
  }
  mean_frame /= static_cast<double>(close.size());
  mean_at /= static_cast<double>(close.size());
  double covariance = 0, variance = 0;
  for (size_t i : close) {
    const double df = static_cast<double>(frame[i]) - mean_frame;
    covariance += df * (at[i] - mean_at);
    variance += df * df;
  }
  return covariance / variance;
}

}  // namespace

const std::optional<MeasuredRefresh>& measured_refresh() { return measurement; }

void forget_measured_refresh() { measurement.reset(); }

std::optional<MeasuredRefresh> analyse_retrace_starts(const int64_t* starts_ns, int count) {
  if (count < 3) return std::nullopt;
  const auto n = static_cast<size_t>(count);
  std::vector<double> at(n);  // ns after the first start
  for (size_t i = 0; i < n; ++i) at[i] = static_cast<double>(starts_ns[i] - starts_ns[0]);
  // The poll sees every start, late by however long the host took to wake it, but never
  // early: start i belongs to frame i. The line below all of them fixes the frames anew, in
  // case one was missed all the same.
  std::vector<int64_t> frame(n);
  for (size_t i = 0; i < n; ++i) frame[i] = static_cast<int64_t>(i);
  auto line = lower_line(at, frame);
  if (!line) return std::nullopt;
  bool refit = false;
  for (size_t i = 0; i < n; ++i) {
    const int64_t fitted = std::llround((at[i] - line->at_zero) / line->slope);
    refit = refit || fitted != frame[i];
    frame[i] = fitted;
  }
  if (refit) line = lower_line(at, frame);
  if (!line) return std::nullopt;
  const double frame_ns = least_late_slope(at, frame, *line);

  MeasuredRefresh found{};
  const double lines = frame_ns / line_ns;
  const double whole_lines = std::round(lines);
  if (whole_lines >= 1 && std::abs(lines - whole_lines) <= line_tolerance) {
    const auto frame_lines = static_cast<uint64_t>(whole_lines);
    found.frame = {frame_lines * dots_per_line * 1'000'000'000u, dot_clock_hz};
    const uint64_t frame_dots = frame_lines * dots_per_line;
    found.rate = static_cast<uint32_t>((dot_clock_hz * 1000 * 2 + frame_dots) / (2 * frame_dots));
  } else {
    found.frame = {static_cast<uint64_t>(std::llround(frame_ns * 1000)), 1000};
    found.rate =
        static_cast<uint32_t>(std::min<long long>(std::llround(1e12 / frame_ns), UINT32_MAX));
  }
  // The least late start places them all.
  int64_t earliest = starts_ns[0];
  for (size_t i = 0; i < n; ++i) {
    if (frame[i] < 0) continue;
    const int64_t placed =
        starts_ns[i] - tick_offset(static_cast<uint64_t>(frame[i]), found.frame).count();
    earliest = std::min(earliest, placed);
  }
  found.retrace_start_ns = earliest;
  return found;
}

int64_t frame_locked_base(const MeasuredRefresh& refresh, int64_t now_ns) {
  const SndTickPeriod frame = refresh.frame;
  const int64_t eighth = tick_offset(1, {frame.numerator, frame.denominator * 8}).count();
  const int64_t phase = refresh.retrace_start_ns + eighth;
  const uint64_t frames = ticks_due(std::chrono::nanoseconds(now_ns - phase), frame);
  return phase + tick_offset(frames, frame).count();
}

std::optional<MeasuredRefresh> measure_refresh(const std::atomic<bool>* stop) {
  // Retrace starts: the first rise of the bit after a moment without it, then each next rise,
  // each timed by the machine's clock at the read that saw it. A broken run starts again.
  using Seen = RetracePoll::Seen;
  RetracePoll poll(stop);
  std::array<int64_t, measured_starts> starts;
  Seen result = poll.wait_for(false);
  for (size_t seen = 0; seen < starts.size();) {
    if (result == Seen::state) result = poll.wait_for(true);
    if (result == Seen::state) {
      starts[seen++] = last_port_read_time();
      result = poll.wait_for(false);
    }
    if (result == Seen::given_up) return std::nullopt;
    if (result == Seen::broken) {
      seen = 0;
      result = poll.wait_for(false);
    }
  }
  const auto found = analyse_retrace_starts(starts.data(), measured_starts);
  if (!found || found->rate < lowest_rate || found->rate > highest_rate) return std::nullopt;
  return found;
}

uint32_t keep_measured_refresh(const std::optional<MeasuredRefresh>& found) {
  measurement = found;
  return found ? found->rate : 0;
}
