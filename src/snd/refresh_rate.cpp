// Measures the display's refresh rate from the VGA's input status register, as a sound card
// driver did: it times a run of vertical retrace starts with a steady clock.
#include "snd/refresh_rate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "pc/hardware.h"
#include "pc/ports.h"
#include "snd/snd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int measured_starts = 9;  // 8 frames: about 114 ms at 70 Hz
constexpr auto measurement_limit = std::chrono::seconds(2);
constexpr uint32_t lowest_rate = 35000;  // milli-Hz
constexpr uint32_t highest_rate = 250000;

// The VGA's line: 800 dots of its 25.175 MHz dot clock.
constexpr uint64_t dot_clock_hz = 25'175'000;
constexpr uint64_t dots_per_line = 800;
constexpr double line_ns = 1e9 * dots_per_line / dot_clock_hz;
constexpr double line_tolerance = 0.25;  // lines

std::optional<MeasuredRefresh> measurement;

bool in_retrace() { return (inp(input_status_port) & status_vertical_retrace) != 0; }

// Polls until the retrace bit reads `state`; false when `deadline` passes first.
bool wait_for_retrace(bool state, Clock::time_point deadline) {
  while (in_retrace() != state) {
    if (Clock::now() >= deadline) return false;
  }
  return true;
}

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

const std::optional<MeasuredRefresh>& measured_refresh() { return measurement; }

void forget_measured_refresh() { measurement.reset(); }

std::optional<MeasuredRefresh> analyse_retrace_starts(const Clock::time_point* starts,
                                                      int count) {
  if (count < 3) return std::nullopt;
  const auto ns = [&](int i) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(starts[i] - starts[0]).count());
  };
  // Which frame each start belongs to, from the median interval: a missed start doubles one.
  std::vector<double> intervals;
  for (int i = 1; i < count; ++i) intervals.push_back(ns(i) - ns(i - 1));
  const double rough = median(intervals);
  if (rough <= 0) return std::nullopt;
  std::vector<int64_t> frame(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) frame[static_cast<size_t>(i)] = std::llround(ns(i) / rough);

  // Each pair counts its own frames, so that one late start cannot add a frame to the rest.
  std::vector<double> slopes;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const double span = ns(j) - ns(i);
      const int64_t frames = std::llround(span / rough);
      if (frames > 0) slopes.push_back(span / static_cast<double>(frames));
    }
  }
  if (slopes.empty()) return std::nullopt;
  const double frame_ns = median(slopes);
  if (frame_ns <= 0) return std::nullopt;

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
  // The poll sees each start at or after it happened: the least late one places them all.
  auto earliest = starts[0];
  for (int i = 0; i < count; ++i) {
    const auto frames_before = static_cast<uint64_t>(frame[static_cast<size_t>(i)]);
    const auto placed = starts[i] - tick_offset(frames_before, found.frame);
    earliest = std::min(earliest, placed);
  }
  found.retrace_start = earliest;
  return found;
}

uint32_t snd_refresh_rate() {
  measurement.reset();
  const auto deadline = Clock::now() + measurement_limit;
  // Retrace starts: the first rise of the bit after a moment without it, then each next rise.
  std::array<Clock::time_point, measured_starts> starts;
  if (!wait_for_retrace(false, deadline)) return 0;
  for (auto& start : starts) {
    if (!wait_for_retrace(true, deadline)) return 0;
    start = Clock::now();
    if (!wait_for_retrace(false, deadline)) return 0;
  }
  const auto found = analyse_retrace_starts(starts.data(), measured_starts);
  if (!found || found->rate < lowest_rate || found->rate > highest_rate) return 0;
  measurement = found;
  return found->rate;
}
