// The timer's thread on the machine's clock: it ticks in order and never early, a pause holds
// it and shifts what follows, it drops the ticks of a stall, new callbacks replace the old, and
// no callback runs once snd_close has returned. A thread waiting in the frame waiter fires the
// ticks it waits for, on time, and none while the timer is paused or once it has stopped. The
// schedule itself is tested on explicit times in tick_schedule_test.cpp.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "pc/host.h"
#include "viewer/viewer_commands.h"
#include "snd/errors.h"
#include "snd/snd.h"
#include "snd/tick_period.h"
#include "snd/timer.h"

namespace {

using namespace std::chrono_literals;

constexpr int max_recorded = 4000;
std::atomic<int> firsts, seconds, thirds;
std::atomic<bool> out_of_order;
std::array<int64_t, max_recorded> tick_times;  // machine times, written by the timer thread only

// The tick's time is written before the count that publishes it, so a reader that has seen the
// count may read the time.
void record_first() {
  const int tick = firsts.load();
  if (tick < max_recorded) tick_times[tick] = machine_time_ns();
  firsts.store(tick + 1);
}
void record_second() {
  if (seconds.fetch_add(1) + 1 != firsts.load()) out_of_order = true;
}
void record_third() {
  if (thirds.fetch_add(1) + 1 != seconds.load()) out_of_order = true;
}

// Waits until `done` holds, for 10 s at most (a loaded host may be slow; a broken timer never
// gets there).
template <class Done>
bool eventually(Done done) {
  for (const auto give_up = std::chrono::steady_clock::now() + 10s; !done();) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}
bool firsts_reach(int count) {
  return eventually([count] { return firsts >= count; });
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

// On the wall clock, with bounds that a loaded host cannot break: a tick may come late, never
// early. The window's pause holds the ticks, and after it the schedule goes on shifted by the
// pause: the next tick comes at least as long after the resume as it was due after the pause,
// none at once.
TEST_F(Timer, TicksInOrderNeverEarlyAndAPauseHoldsAndShiftsThem) {
  constexpr uint32_t rate = 1000000;  // 1 kHz
  constexpr int64_t period_ns = 1'000'000;
  const int64_t before = machine_time_ns();
  ASSERT_NE(snd_set_timer_callbacks(rate, 0, record_first, record_second, record_third), 0);
  ASSERT_TRUE(firsts_reach(50));

  ASSERT_TRUE(run_viewer_command(ViewerCommand::pause));
  const int64_t paused = machine_time_ns();  // after the timer's own reading
  // No tick is fired once the pause has returned; one under way finishes its callbacks.
  const auto shown = run_viewer_command(ViewerCommand::shown_tick);
  ASSERT_TRUE(shown.has_value());
  const int held = static_cast<int>(*shown) + 1;
  ASSERT_TRUE(firsts_reach(held));
  std::this_thread::sleep_for(30ms);  // thirty periods
  EXPECT_EQ(firsts, held);
  EXPECT_EQ(run_viewer_command(ViewerCommand::shown_tick), firsts - 1);  // the frame on screen
  const int64_t resumed = machine_time_ns();  // before the timer's own reading
  ASSERT_TRUE(run_viewer_command(ViewerCommand::resume));
  ASSERT_TRUE(firsts_reach(held + 2));
  ASSERT_NE(snd_close(), 0);  // no tick writes its time any more

  EXPECT_EQ(seconds, firsts);
  EXPECT_EQ(thirds, firsts);
  EXPECT_FALSE(out_of_order);
  // Tick n is due no earlier than before + n periods; after the pause, later by the pause.
  for (int n = 1; n <= held; ++n) {
    ASSERT_GE(tick_times[n - 1], before + n * period_ns) << "tick " << n;
  }
  const int64_t was_due_after_pause = before + (held + 1) * period_ns - paused;
  EXPECT_GE(tick_times[held] - resumed, was_due_after_pause);
  EXPECT_GE(tick_times[held + 1] - resumed, was_due_after_pause + period_ns);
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
  ASSERT_TRUE(eventually([] { return slow_ticks >= 5; }));
  ASSERT_NE(snd_close(), 0);
  EXPECT_FALSE(in_callback);
  const int stopped_at = slow_ticks;
  EXPECT_GT(stopped_at, 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(slow_ticks, stopped_at);
}

TEST_F(Timer, NewCallbacksReplaceTheOld) {
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, record_first, nullptr, nullptr), 0);
  ASSERT_TRUE(firsts_reach(1));
  slow_ticks = 0;
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, slow_callback, nullptr, nullptr), 0);
  const int replaced_at = firsts;
  ASSERT_TRUE(eventually([] { return slow_ticks >= 5; }));
  EXPECT_EQ(firsts, replaced_at);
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

std::atomic<int64_t> stall_ended;

// The fifth tick holds the timer thread for 300 ms, as a stopped process or a stalled host would.
void stall_once() {
  if (firsts.fetch_add(1) == 4) {
    std::this_thread::sleep_for(300ms);
    stall_ended = machine_time_ns();
  }
}

TEST_F(Timer, DropsTheTicksItMissedInsteadOfFiringThemInABurst) {
  ASSERT_NE(snd_set_timer_callbacks(1000000, 0, stall_once, nullptr, nullptr), 0);
  ASSERT_TRUE(firsts_reach(5 + 20));
  ASSERT_NE(snd_close(), 0);
  const int64_t closed = machine_time_ns();
  // 1000 ticks a second, each fired when due: after the stall, at most one a millisecond until
  // the close and the latest one due at its end, where a burst would add the 300 it missed.
  const int after_stall = firsts - 5;
  EXPECT_LE(after_stall, (closed - stall_ended) / 1'000'000 + 2);
}

// The frame waiter and the timer, as the show's frame loop and its frame clock use them: a
// tick counts a word and wakes whoever waits on it.
constexpr uint32_t hundred_hz = 100'000;
constexpr int64_t hundred_hz_ns = 10'000'000;
constexpr int64_t long_limit = 10'000'000'000;
std::atomic<int32_t> waited_word;
std::atomic<std::thread::id> waiting_thread;
std::atomic<int> fired_while_waiting;

void count_waited_tick() {
  record_first();
  if (std::this_thread::get_id() == waiting_thread.load()) fired_while_waiting.fetch_add(1);
  waited_word.fetch_add(1);
  host_notify_change(waited_word);
}

class LentTicks : public ::testing::Test {
 protected:
  void SetUp() override {
    firsts = 0;
    waited_word = 0;
    fired_while_waiting = 0;
    waiting_thread = std::this_thread::get_id();
  }
  SndTimer timer;
};

// A tick falls due while the thread waits: the waiter fires it (the timer's thread wakes only
// where the waiter is late by a whole period), each on its deadline or after it, none lost or
// fired twice; once nobody waits, the timer's thread goes on alone.
TEST_F(LentTicks, TheFrameWaiterFiresTheTicksItWaitsForAndTheTimerGoesOnWithoutIt) {
  const int64_t before = machine_time_ns();
  timer.start(hundred_hz, count_waited_tick, nullptr, nullptr);
  constexpr int waits = 20;
  for (int n = 0; n < waits; ++n) {
    ASSERT_TRUE(host_wait_for_change(waited_word, waited_word.load(), long_limit));
  }
  EXPECT_GT(fired_while_waiting, 0);
  const int waited = firsts;
  ASSERT_TRUE(firsts_reach(waited + 3));
  timer.stop();
  EXPECT_EQ(timer.ticks(), static_cast<uint64_t>(firsts.load()));
  for (int n = 1; n <= firsts && n <= max_recorded; ++n) {
    ASSERT_GE(tick_times[n - 1], before + n * hundred_hz_ns) << "tick " << n;
  }
}

TEST_F(LentTicks, NoneFiresOnTheWaiterWhileTheTimerIsPaused) {
  timer.start(hundred_hz, count_waited_tick, nullptr, nullptr);
  ASSERT_TRUE(firsts_reach(1));
  timer.pause();
  const int held = firsts;
  EXPECT_FALSE(host_wait_for_change(waited_word, waited_word.load(), 5 * hundred_hz_ns));
  EXPECT_EQ(firsts, held);
  timer.resume();
  EXPECT_TRUE(host_wait_for_change(waited_word, waited_word.load(), long_limit));
  timer.stop();
}

// Stopped from another thread while this one waits: no callback runs once stop() has returned,
// on either thread, and the waiter's limit ends its wait.
TEST_F(LentTicks, NoneFiresOnTheWaiterOnceTheTimerHasStopped) {
  timer.start(hundred_hz, count_waited_tick, nullptr, nullptr);
  std::atomic<bool> stopped{false};
  std::atomic<int> at_stop{0};
  std::thread stopper([&] {
    std::this_thread::sleep_for(50ms);
    timer.stop();
    at_stop = firsts.load();
    stopped = true;
  });
  while (!stopped.load()) host_wait_for_change(waited_word, waited_word.load(), long_limit / 100);
  stopper.join();
  EXPECT_FALSE(host_wait_for_change(waited_word, waited_word.load(), 5 * hundred_hz_ns));
  EXPECT_EQ(firsts, at_stop);
  EXPECT_EQ(ticking_timer(), nullptr);
}

}  // namespace
