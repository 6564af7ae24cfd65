// Measures the display's refresh rate from the VGA's input status register, as a sound card
// driver did: it times a run of vertical retrace starts with a steady clock.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/hardware.h"
#include "pc/ports.h"
#include "snd/snd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int measured_frames = 35;  // about half a second at 70 Hz
constexpr auto measurement_limit = std::chrono::seconds(2);
constexpr uint32_t lowest_rate = 35000;  // milli-Hz
constexpr uint32_t highest_rate = 250000;

bool in_retrace() { return (inp(input_status_port) & status_vertical_retrace) != 0; }

// Polls until the retrace bit reads `state`; false when `deadline` passes first.
bool wait_for_retrace(bool state, Clock::time_point deadline) {
  while (in_retrace() != state) {
    if (Clock::now() >= deadline) return false;
  }
  return true;
}

}  // namespace

uint32_t snd_refresh_rate() {
  const auto deadline = Clock::now() + measurement_limit;
  // Retrace starts: the first rise of the bit after a moment without it, then each next rise.
  std::vector<Clock::time_point> starts;
  if (!wait_for_retrace(false, deadline)) return 0;
  while (static_cast<int>(starts.size()) <= measured_frames) {
    if (!wait_for_retrace(true, deadline)) return 0;
    starts.push_back(Clock::now());
    if (!wait_for_retrace(false, deadline)) return 0;
  }
  // A start the poll missed (the thread was off the processor through a whole retrace) makes
  // one interval twice as long; the median interval tells how many frames a span holds.
  std::vector<Clock::duration> intervals;
  for (size_t i = 1; i < starts.size(); ++i) intervals.push_back(starts[i] - starts[i - 1]);
  std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
  const auto median = intervals[intervals.size() / 2];
  if (median <= Clock::duration::zero()) return 0;
  // The period is the median over pairs of starts half the run apart: a start the host woke
  // the thread late for spoils only the two pairs it is in, where timing the run from its
  // first start to its last would let one late wake-up at either end skew the rate.
  const size_t half = starts.size() / 2;
  std::vector<double> periods_ns;
  for (size_t i = 0; i + half < starts.size(); ++i) {
    const auto span = starts[i + half] - starts[i];
    const int64_t frames = (span + median / 2) / median;
    if (frames < 1) continue;
    const auto span_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    periods_ns.push_back(static_cast<double>(span_ns) / static_cast<double>(frames));
  }
  if (periods_ns.empty()) return 0;
  std::nth_element(periods_ns.begin(), periods_ns.begin() + periods_ns.size() / 2,
                   periods_ns.end());
  const double period_ns = periods_ns[periods_ns.size() / 2];
  if (period_ns <= 0) return 0;
  const int64_t rate = static_cast<int64_t>(1e12 / period_ns + 0.5);  // milli-Hz
  if (rate < lowest_rate || rate > highest_rate) return 0;
  return static_cast<uint32_t>(rate);
}
