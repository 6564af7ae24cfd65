// The refresh rate, measured from the VGA model's retrace bit as a sound card driver measured it:
// exactly the model's rate, also on a machine busy on every core or on a thread of its own
// ahead of the call, and the phase of its frames.
#include "snd/refresh_rate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "pc/host.h"
#include "pc/raster.h"
#include "snd/refresh_ahead.h"
#include "snd/snd.h"

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

constexpr double model_rate = vga_refresh_hz * 1000;  // 70086.303 milli-Hz
constexpr SndTickPeriod vga_frame = {449ull * 800 * 1'000'000'000, 25'175'000};

void expect_the_models_rate_and_phase(const MeasuredRefresh& found) {
  EXPECT_LE(std::abs(found.rate - model_rate), 1.0) << found.rate;
  // The least late start the poll saw: within a few lines of a retrace's first line.
  const int line = vga_raster_at(found.retrace_start_ns).line;
  EXPECT_GE(line, vga_retrace_first_line - 1);
  EXPECT_LT(line, vga_retrace_first_line + vga_lines_per_frame / 8);
}

void expect_the_models_rate_and_phase() {
  const uint32_t rate = snd_refresh_rate();
  const auto& found = measured_refresh();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->rate, rate);
  expect_the_models_rate_and_phase(*found);
}

TEST(RefreshRate, IsTheModelsRateWithinAMilliHertz) { expect_the_models_rate_and_phase(); }

TEST(RefreshRate, IsTheModelsRateOnAMachineBusyOnEveryCore) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < 4 * cores; ++i) {
    busy.emplace_back([&stop] {
      while (!stop.load(std::memory_order_relaxed)) {
      }
    });
  }
  expect_the_models_rate_and_phase();
  stop = true;
  for (std::thread& thread : busy) thread.join();
}

// Begun ahead, the measurement goes on while the machine's thread is elsewhere, and a second
// begin while it runs starts no other; the first take gives it, each take after that measures
// anew from its call on.
TEST(RefreshRateAhead, TheFirstTakeGivesTheMeasurementBegunAheadLaterOnesMeasureAnew) {
  RefreshMeasurementAhead ahead;
  const int64_t begun = machine_time_ns();
  ahead.begin();
  ahead.begin();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // ten measurements' time
  const int64_t first_asked = machine_time_ns();
  const auto first = ahead.take();
  ASSERT_TRUE(first.has_value());
  expect_the_models_rate_and_phase(*first);
  EXPECT_GT(first->retrace_start_ns, begun);
  EXPECT_LT(first->retrace_start_ns, first_asked);

  const int64_t second_asked = machine_time_ns();
  const auto second = ahead.take();
  ASSERT_TRUE(second.has_value());
  expect_the_models_rate_and_phase(*second);
  EXPECT_GT(second->retrace_start_ns, second_asked);
}

// The work given to begin runs on the taking thread at the next take, and once: not at the
// takes after it, nor where the measurement is never taken.
TEST(RefreshRateAhead, TheNextTakeRunsTheWorkGivenMeanwhileOnce) {
  std::vector<std::thread::id> ran_on;
  const auto note = [&] { ran_on.push_back(std::this_thread::get_id()); };
  {
    RefreshMeasurementAhead never_taken;
    never_taken.begin(note);
  }
  EXPECT_TRUE(ran_on.empty());

  RefreshMeasurementAhead ahead;
  ahead.begin(note);
  ahead.begin();  // while one runs, a second begin changes nothing
  EXPECT_TRUE(ran_on.empty());
  const auto first = ahead.take();
  ASSERT_TRUE(first.has_value());
  expect_the_models_rate_and_phase(*first);
  ASSERT_EQ(ran_on, std::vector<std::thread::id>{std::this_thread::get_id()});
  ASSERT_TRUE(ahead.take().has_value());
  EXPECT_EQ(ran_on.size(), 1u);
}

// A measurement never taken ends with its owner, at its next read: the program's end does not
// wait for the run to finish.
TEST(RefreshRateAhead, EndsWithItsOwnerWhenNeverTaken) {
  for (int run = 0; run < 3; ++run) {
    RefreshMeasurementAhead ahead;
    ahead.begin();
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * run));
  }
}

// Starts at `frames` frames of `period` after t0, each late by its `lag`.
std::vector<int64_t> starts_of(SndTickPeriod period, const std::vector<int>& frames,
                               const std::vector<microseconds>& lags) {
  constexpr nanoseconds t0 = std::chrono::seconds(1000);
  std::vector<int64_t> starts;
  for (size_t i = 0; i < frames.size(); ++i) {
    starts.push_back(
        (t0 + tick_offset(static_cast<uint64_t>(frames[i]), period) + lags[i]).count());
  }
  return starts;
}

TEST(RefreshRateAnalysis, GivesExactRatesFromWholeLineCounts) {
  const std::vector<int> every = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<int> one_missed = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  const std::vector<microseconds> lags = {microseconds(40), microseconds(0),   microseconds(2000),
                                          microseconds(15), microseconds(300), microseconds(1),
                                          microseconds(90), microseconds(7),   microseconds(60)};
  const std::vector<microseconds> none(9, microseconds(0));
  const SndTickPeriod lines_525 = {525ull * 800 * 1'000'000'000, 25'175'000};
  const SndTickPeriod not_whole = {14'000'000, 1};  // 440.56 lines
  const struct {
    const char* name;
    SndTickPeriod period;
    std::vector<int> frames;
    std::vector<microseconds> lags;
    uint32_t rate;
    SndTickPeriod frame;
    microseconds first_start_lag;  // how late the start found is after t0
  } cases[] = {
      {"449 lines, late wake-ups", vga_frame, every, lags, 70086, vga_frame, microseconds(0)},
      {"449 lines, a start missed", vga_frame, one_missed, lags, 70086, vga_frame,
       microseconds(0)},
      {"449 lines, on time", vga_frame, every, none, 70086, vga_frame, microseconds(0)},
      {"525 lines", lines_525, every, lags, 59940, lines_525, microseconds(0)},
      {"no whole number of lines: the timed rate", not_whole, every, none, 71429,
       {14'000'000'000, 1000}, microseconds(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto starts = starts_of(c.period, c.frames, c.lags);
    const auto found = analyse_retrace_starts(starts.data(), static_cast<int>(starts.size()));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->rate, c.rate);
    EXPECT_EQ(found->frame.numerator * c.frame.denominator,
              c.frame.numerator * found->frame.denominator);
    // The phase from the least late start: every other start lies whole frames after it.
    const auto t0 = starts_of(c.period, {0}, {microseconds(0)})[0];
    const auto off = nanoseconds(found->retrace_start_ns - t0) - c.first_start_lag;
    const auto frames_off = ticks_due(off < nanoseconds(0) ? -off : off, found->frame);
    const auto rest = (off < nanoseconds(0) ? -off : off) - tick_offset(frames_off, found->frame);
    EXPECT_LE(rest, microseconds(1)) << "phase off by " << rest.count() << " ns";
  }
  const auto two = starts_of(vga_frame, {0, 1}, {microseconds(0), microseconds(0)});
  EXPECT_FALSE(analyse_retrace_starts(two.data(), 2).has_value());
}

TEST(RefreshRateAnalysis, LocksTicksAnEighthOfAFrameAfterARetrace) {
  constexpr int64_t retrace = 1'000'000'000'000;
  const MeasuredRefresh refresh{70086, vga_frame, retrace};
  const auto frame = tick_offset(1, vga_frame);
  const auto eighth = tick_offset(1, {vga_frame.numerator, vga_frame.denominator * 8});
  ASSERT_EQ(frame, nanoseconds(14'268'123));
  ASSERT_EQ(eighth, nanoseconds(1'783'515));
  const struct {
    nanoseconds now_after_retrace;
    nanoseconds base_after_retrace;
  } cases[] = {
      {nanoseconds(0), eighth},  // the phase point still ahead: it is the base
      {eighth, eighth},
      {eighth + frame - nanoseconds(1), eighth},
      {eighth + frame, eighth + frame},
      {5 * frame + microseconds(100), eighth + tick_offset(4, vga_frame)},
      {tick_offset(70086, vga_frame), eighth + tick_offset(70085, vga_frame)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame_locked_base(refresh, retrace + c.now_after_retrace.count()) - retrace,
              c.base_after_retrace.count())
        << c.now_after_retrace.count();
  }
}

constexpr int locked_ticks = 70;
std::array<int64_t, locked_ticks> tick_machine_times;
std::atomic<int> locked_count{0};

void record_tick() {
  const int tick = locked_count.fetch_add(1);
  if (tick < locked_ticks) tick_machine_times[static_cast<size_t>(tick)] = machine_time_ns();
}

constexpr int due_line = vga_retrace_first_line + vga_lines_per_frame / 8 - vga_lines_per_frame;

// The frame whose tick is the latest due at `t`: its phase point is line `due_line`.
int64_t due_frame_at(int64_t t) {
  const RasterPosition at = vga_raster_at(t);
  return at.frame - (at.line < due_line ? 1 : 0);
}

// At the rate it measured, the timer ticks once a raster frame at a fixed place in it: never
// before an eighth of a frame after the retrace (line 412 + 56 = line 19 of the next frame),
// and as a rule within the same frame. A loaded host may delay the first ticks by a frame or
// more, so the least late tick places them all.
TEST(RefreshRate, TheTimerAtTheMeasuredRateKeepsItsPhaseToTheFrames) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  locked_count = 0;
  snd_startup();
  ASSERT_NE(snd_detect(), 0);
  const uint32_t rate = snd_refresh_rate();
  ASSERT_EQ(rate, 70086u);
  ASSERT_NE(snd_init(), 0);
  const int64_t started = machine_time_ns();
  ASSERT_NE(snd_set_timer_callbacks(rate, 0, record_tick, nullptr, nullptr), 0);
  while (locked_count < locked_ticks) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  snd_close();

  // Tick n is due at the phase point of a frame n frames after one that follows the start.
  const int64_t start_frame = due_frame_at(started);
  int64_t first_frame = INT64_MAX;
  for (int n = 0; n < locked_ticks; ++n) {
    const int64_t due_frame = due_frame_at(tick_machine_times[static_cast<size_t>(n)]);
    EXPECT_GE(due_frame, start_frame + n) << "tick " << n << " came early";
    first_frame = std::min(first_frame, due_frame - n);
  }
  int in_their_frame = 0;
  for (int n = 0; n < locked_ticks; ++n) {
    const RasterPosition at = vga_raster_at(tick_machine_times[static_cast<size_t>(n)]);
    in_their_frame += at.frame == first_frame + n && at.line >= due_line;
  }
  EXPECT_GE(in_their_frame, locked_ticks * 9 / 10);
}

}  // namespace
