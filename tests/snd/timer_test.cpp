// The timer: its rate, its absolute deadlines (lateness does not add up), the order of the
// callbacks, replacing them, and that no callback runs once snd_close has returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "viewer/viewer_commands.h"
#include "snd/errors.h"
#include "snd/snd.h"
#include "snd/tick_period.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int max_recorded = 4000;
std::atomic<int> firsts, seconds, thirds;
std::atomic<bool> out_of_order;
std::array<Clock::time_point, max_recorded> tick_times;  // written by the timer thread only

// The tick's time is written before the count that publishes it, so a reader that has seen the
// count may read the time.
void record_first() {
  const int tick = firsts.load();
  if (tick < max_recorded) tick_times[tick] = Clock::now();
  firsts.store(tick + 1);
}
void record_second() {
  if (seconds.fetch_add(1) + 1 != firsts.load()) out_of_order = true;
}
void record_third() {
  if (thirds.fetch_add(1) + 1 != seconds.load()) out_of_order = true;
}

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    firsts = seconds = thirds = 0;
    out_of_order = false;
    snd_startup();
    ASSERT_NE(snd_detect(), 0);
    ASSERT_NE(snd_init(), 0);
  }
  void TearDown() override { snd_close(); }
};

std::chrono::duration<double> period_of(uint32_t rate) {
  return std::chrono::duration<double>(1000.0 / rate);
}

// The median of `values`.
double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

TEST_F(Timer, TicksAtItsRateOnAbsoluteDeadlines) {
  for (const uint32_t rate : {70086u, 1000000u}) {
    SCOPED_TRACE(rate);
    firsts = seconds = thirds = 0;
    const auto before = Clock::now();
    ASSERT_NE(snd_set_timer_callbacks(rate, 0, record_first, record_second, record_third), 0);
    std::this_thread::sleep_for(1000ms);
    const auto sampled = Clock::now();
    const int counted = firsts;
    ASSERT_NE(snd_close(), 0);
    const int ticks = std::min<int>(firsts, max_recorded);

    // Tick n is never due before start + n periods, and it never comes early.
    const auto period = period_of(rate);
    std::vector<double> lateness;
    for (int n = 1; n <= ticks; ++n) {
      const std::chrono::duration<double> late = tick_times[n - 1] - before - n * period;
      ASSERT_GE(late.count(), 0.0) << "tick " << n;
      lateness.push_back(late.count());
    }
    // Lateness does not pile up: the last ticks are no later than the first (a timer that
    // sleeps one period after each tick falls behind by its wake-up latency every tick).
    const size_t tenth = lateness.size() / 10;
    ASSERT_GE(tenth, 5u);
    const double early_late = median({lateness.begin(), lateness.begin() + tenth});
    const double final_late = median({lateness.end() - tenth, lateness.end()});
    EXPECT_LT(final_late - early_late, 0.010);

    const double expected = std::chrono::duration<double>(sampled - before) / period;
    EXPECT_LE(counted, expected + 1);
    EXPECT_GE(counted, expected * 0.95 - 2);
    EXPECT_EQ(seconds, firsts);
    EXPECT_EQ(thirds, firsts);
    EXPECT_FALSE(out_of_order);

    snd_startup();
    ASSERT_NE(snd_detect(), 0);
    ASSERT_NE(snd_init(), 0);
  }
}

std::atomic<bool> in_callback;
std::atomic<int> slow_ticks;

void slow_callback() {
  in_callback = true;
  std::this_thread::sleep_for(3ms);
  slow_ticks.fetch_add(1);
  in_callback = false;
}

TEST_F(Timer, NoCallbackRunsAfterClose) {
  slow_ticks = 0;
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, slow_callback, nullptr, nullptr), 0);
  std::this_thread::sleep_for(100ms);
  ASSERT_NE(snd_close(), 0);
  EXPECT_FALSE(in_callback);
  const int stopped_at = slow_ticks;
  EXPECT_GT(stopped_at, 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(slow_ticks, stopped_at);
}

TEST_F(Timer, NewCallbacksReplaceTheOld) {
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, record_first, nullptr, nullptr), 0);
  std::this_thread::sleep_for(50ms);
  slow_ticks = 0;
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, slow_callback, nullptr, nullptr), 0);
  const int replaced_at = firsts;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(firsts, replaced_at);
  EXPECT_GT(slow_ticks, 0);
}

// The window's pause holds the ticks, and after it the schedule goes on shifted by the pause:
// the next tick comes as long after the resume as it was due after the pause, none at once.
TEST_F(Timer, APauseHoldsTheTicksAndShiftsTheirSchedule) {
  constexpr uint32_t rate = 10000;  // 10 Hz
  const auto period = std::chrono::duration_cast<Clock::duration>(period_of(rate));
  const auto before = Clock::now();
  ASSERT_NE(snd_set_timer_callbacks(rate, 0, record_first, nullptr, nullptr), 0);
  while (firsts < 3) std::this_thread::sleep_for(1ms);
  const auto paused = Clock::now();
  ASSERT_TRUE(run_viewer_command(ViewerCommand::pause));
  std::this_thread::sleep_for(50ms);  // a callback under way at the pause has finished
  const int held = firsts;
  EXPECT_EQ(run_viewer_command(ViewerCommand::shown_tick), held - 1);  // the frame on screen
  std::this_thread::sleep_for(500ms);  // five periods
  EXPECT_EQ(firsts, held);
  const auto resumed = Clock::now();
  ASSERT_TRUE(run_viewer_command(ViewerCommand::resume));
  while (firsts < held + 2) std::this_thread::sleep_for(1ms);
  ASSERT_NE(snd_close(), 0);  // no tick writes its time any more
  // Tick n was due no earlier than before + n periods; after the resume, later by the pause.
  const auto was_due_after_pause = before + (held + 1) * period - paused;
  EXPECT_GE(tick_times[held] - resumed, was_due_after_pause - 1ms);
  EXPECT_GE(tick_times[held + 1] - resumed, was_due_after_pause + period - 1ms);
}

TEST_F(Timer, RefusesRatesAndModesItCannotKeep) {
  const struct {
    uint32_t rate;
    int sync;
    SndError error;
  } cases[] = {
      {0, 0, SndError::timer_rate},
      {999, 0, SndError::timer_rate},
      {1000001, 0, SndError::timer_rate},
      {70000, 1, SndError::timer_sync},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snd_set_timer_callbacks(c.rate, c.sync, record_first, nullptr, nullptr), 0) << c.rate;
    EXPECT_EQ(snd_last_error(), static_cast<int>(c.error)) << c.rate;
  }
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(firsts, 0);
}

std::atomic<bool> stalled;

// The fifth tick holds the timer thread for 300 ms, as a stopped process or a stalled host would.
void stall_once() {
  const int tick = firsts.fetch_add(1);
  if (tick < max_recorded) tick_times[tick] = Clock::now();
  if (tick == 4) {
    std::this_thread::sleep_for(300ms);
    stalled = true;
  }
}

TEST_F(Timer, DropsTheTicksItMissedInsteadOfFiringThemInABurst) {
  stalled = false;
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, stall_once, nullptr, nullptr), 0);
  while (!stalled) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(50ms);
  ASSERT_NE(snd_close(), 0);
  // 1000 ticks a second: about 50 in the 50 ms after the stall, where a burst would add the
  // 300 it missed.
  const int after_stall = firsts - 5;
  EXPECT_GT(after_stall, 0);
  EXPECT_LT(after_stall, 150);
}

TEST(TickPeriod, TicksDueIsTheInverseOfTheOffsets) {
  const SndTickPeriod periods[] = {period_of_rate(70086), period_of_rate(1000000),
                                   {449ull * 800 * 1'000'000'000, 25'175'000}, {7, 3}};
  for (const SndTickPeriod& period : periods) {
    for (uint64_t n : {1ull, 2ull, 1000ull, 70086ull, 1'000'000'000ull}) {
      const auto at = tick_offset(n, period);
      EXPECT_EQ(ticks_due(at, period), n) << period.numerator << "/" << period.denominator;
      EXPECT_EQ(ticks_due(at - std::chrono::nanoseconds(1), period), n - 1);
    }
    EXPECT_EQ(ticks_due(std::chrono::nanoseconds(0), period), 0u);
    EXPECT_EQ(ticks_due(std::chrono::nanoseconds(-5), period), 0u);
  }
  // Exact to the nanosecond over a day of ticks at 70086 milli-Hz.
  EXPECT_EQ(tick_offset(6'055'430, period_of_rate(70086)).count(), 86'399'994'292'726);
}

}  // namespace
