// The BIOS tick word: 1193182 / 65536 Hz from the machine's start, 16 bits, wrapping.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/video.h"
#include "pc/bios.h"
#include "pc/host.h"

namespace {

constexpr double tick_ns = 65536 / 1193182.0 * 1e9;  // 54.925 ms

TEST(TickWord, CountsAtThePitRateAndWraps) {
  const struct {
    int64_t tick;
    int word;
  } cases[] = {{1, 1}, {18, 18}, {65535, 0xFFFF}, {65536, 0}, {65537, 1}, {200000, 200000 % 65536}};
  for (const auto& c : cases) {
    const double at = static_cast<double>(c.tick) * tick_ns;
    const int64_t before = static_cast<int64_t>(std::floor(at)) - 1;
    const int64_t after = static_cast<int64_t>(std::ceil(at)) + 1;
    EXPECT_EQ(bios_tick_word_at(before), (c.word + 0xFFFF) & 0xFFFF) << "before tick " << c.tick;
    EXPECT_EQ(bios_tick_word_at(after), c.word) << "after tick " << c.tick;
  }
  EXPECT_EQ(bios_tick_word_at(0), 0);
  EXPECT_EQ(bios_tick_word_at(1'000'000'000), 18);
  EXPECT_EQ(bios_tick_word_at(int64_t{3600} * 1'000'000'000), 65543 - 65536);  // an hour
  const int64_t first = bios_next_tick(0);
  EXPECT_NEAR(static_cast<double>(first), tick_ns, 1.0);
  EXPECT_NEAR(static_cast<double>(bios_next_tick(first) - first), tick_ns, 1.0);
}

uint16_t ticks_now() { return bios_tick_word_at(machine_time_ns()); }

TEST(WaitTicks, ZeroReturnsAtOnceEvenRightAfterAnotherWait) {
  wait_ticks(1);
  const int64_t before = machine_time_ns();
  wait_ticks(0);
  EXPECT_LT(machine_time_ns() - before, 20'000'000);
}

// The word is read here right after a tick began, so it is the word that wait_ticks starts
// from unless the thread is held off for a whole tick (55 ms) in between.
TEST(WaitTicks, EndsOnTheRequestedTick) {
  wait_ticks(1);
  const uint16_t before = ticks_now();
  wait_ticks(3);
  EXPECT_EQ(static_cast<uint16_t>(ticks_now() - before), 3);
}

TEST(WaitTicks, BackToBackWaitsTakeOneTickEach) {
  wait_ticks(1);
  uint16_t previous = ticks_now();
  for (int i = 0; i < 3; ++i) {
    wait_ticks(1);
    const uint16_t now = ticks_now();
    EXPECT_EQ(static_cast<uint16_t>(now - previous), 1);
    previous = now;
  }
}

}  // namespace
