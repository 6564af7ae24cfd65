// The native host's waits: the frame waiter (host_wait_for_change) on a word and the alarm
// (HostAlarm). The frame waiter ends at a change another thread makes and notifies, never
// before its limit without one, and no change is lost between a look and a sleep, also when
// the notifier skips the wake because nobody sleeps. The alarm rings no sooner than it is set
// to, at once for a time passed, and a setting from another thread moves it either way, also
// after it rang unheard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "pc/host.h"

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t long_limit = 10'000 * ms;  // far beyond any wait these tests mean to end

struct TimedCase {
  const char* name;
  int64_t wait_ns;  // from now; below zero: a time passed, or a limit already used up
};

class TimedWait : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedWait, TheAlarmRingsNoSoonerThanItsTime) {
  HostAlarm alarm;
  const int64_t until = machine_time_ns() + GetParam().wait_ns;
  alarm.set(until);
  alarm.wait();
  EXPECT_GE(machine_time_ns(), until);
}

TEST_P(TimedWait, TheFrameWaiterGivesUpNoSoonerThanItsLimit) {
  const std::atomic<int32_t> counter{7};
  const int64_t start = machine_time_ns();
  EXPECT_FALSE(host_wait_for_change(counter, 7, GetParam().wait_ns));
  EXPECT_GE(machine_time_ns() - start, GetParam().wait_ns);
}

INSTANTIATE_TEST_SUITE_P(Times, TimedWait,
                         ::testing::Values(TimedCase{"passed", -5 * ms}, TimedCase{"now", 0},
                                           TimedCase{"soon", 2 * ms},
                                           TimedCase{"later", 30 * ms}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(WordWaits, AValueAlreadyChangedEndsTheWaitAtOnce) {
  const std::atomic<int32_t> counter{8};
  EXPECT_TRUE(host_wait_for_change(counter, 7, long_limit));
}

TEST(WordWaits, AChangeFromAnotherThreadEndsTheWait) {
  std::atomic<int32_t> word{0};
  std::thread changer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // most likely asleep by then
    word.fetch_add(1);
    host_notify_change(word);
  });
  EXPECT_TRUE(host_wait_for_change(word, 0, long_limit));
  changer.join();
  EXPECT_EQ(word.load(), 1);
}

TEST(Alarm, SetFromAnotherThreadToATimePassedItEndsAWaitOnAnAlarmNotSet) {
  HostAlarm alarm;
  std::atomic<bool> set{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // most likely asleep by then
    set = true;
    alarm.set(machine_time_ns());
  });
  while (!set.load()) alarm.wait();
  setter.join();
}

// The timer's thread sleeps on while a waiting thread fires its tick: moving the alarm later
// must not end the sleep at the time it was set to before.
TEST(Alarm, SetLaterFromAnotherThreadItRingsNoSoonerThanTheLaterTime) {
  HostAlarm alarm;
  const int64_t first = machine_time_ns() + 300 * ms;  // far beyond the setter's start
  const int64_t later = first + 30 * ms;
  alarm.set(first);
  std::thread setter([&] { alarm.set(later); });
  alarm.wait();
  EXPECT_GE(machine_time_ns(), later);
  setter.join();
}

// A ring that nobody has waited for yet is taken back by the next setting, as when a waiting
// thread takes the tick the timer's thread was about to wake for.
TEST(Alarm, ARingNotYetWaitedForIsTakenBackByALaterSetting) {
  HostAlarm alarm;
  alarm.set(machine_time_ns());  // rings at once
  const int64_t later = machine_time_ns() + 20 * ms;
  alarm.set(later);
  alarm.wait();
  EXPECT_GE(machine_time_ns(), later);
}

// Two threads hand a turn back and forth many times, each waking the other: a wake lost
// between a look at the word and the sleep on it would hold one of them to its limit.
TEST(WordWaits, NoChangeIsLostInAQuickExchange) {
  constexpr int32_t rounds = 20'000;
  std::atomic<int32_t> served{0};
  std::atomic<int32_t> answered{0};
  std::atomic<bool> timed_out{false};
  std::thread answerer([&] {
    for (int32_t n = 0; n < rounds; ++n) {
      if (!host_wait_for_change(served, n, long_limit)) timed_out = true;
      answered.fetch_add(1);
      host_notify_change(answered);
    }
  });
  for (int32_t n = 0; n < rounds; ++n) {
    served.fetch_add(1);
    host_notify_change(served);
    while (answered.load() == n && !timed_out) host_wait_for_change(answered, n, long_limit);
  }
  answerer.join();
  EXPECT_FALSE(timed_out);
  EXPECT_EQ(answered.load(), rounds);
}

}  // namespace
