// The tick-word reads on explicit machine times. Tick k begins at ceil(k x 65536e9 / 1193182) ns:
// tick 1 at 54925402, tick 2 at 109850803, tick 65535 at 3599536164643, tick 65536 (the word
// back at 0) at 3599591090044.
#include "pc/tick_poll.h"

#include <gtest/gtest.h>

namespace {

TEST(TickPoll, TheSecondRepeatSleepsUntilTheNextTickAndAChangeStartsTheCountAgain) {
  const struct {
    int64_t now;
    int word;
    bool wait;
    int64_t wake_at;
  } reads[] = {
      {0, 0, false, 54925402},
      {10, 0, false, 54925402},  // the first repeat returns at once
      {20, 0, true, 54925402},   // the second sleeps until tick 1
      {30, 0, true, 54925402},
      {54925402, 1, false, 109850803},  // a new value
      {54925403, 1, false, 109850803},
      {54925404, 1, true, 109850803},
      {164776204, 3, false, 219701605},  // tick 2 came and went unread
      {3599536164643, 65535, false, 3599591090044},
      {3599591090044, 0, false, 3599646015445},  // the word wraps: a new value too
      {3599591090045, 0, false, 3599646015445},
      {3599591090046, 0, true, 3599646015445},
  };
  TickPoll poll;
  for (const auto& r : reads) {
    const TickPoll::Read read = poll.read(r.now);
    EXPECT_EQ(read.word, r.word) << r.now;
    EXPECT_EQ(read.wait, r.wait) << r.now;
    EXPECT_EQ(read.wake_at, r.wake_at) << r.now;
  }
}

}  // namespace
