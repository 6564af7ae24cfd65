// Where the seek keys take the show, in ticks of its timer, and how the place is named.
#include "viewer/seek_target.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t vga_rate = 70086;  // milli-Hz: 5 s are 350.43 ticks, 60 s 4205.16

TEST(SeekTarget, StepsInTicksNeverBeforeTheFirst) {
  using A = ViewerAction;
  const struct {
    ViewerAction action;
    int64_t shown;
    int64_t rate;
    int64_t target;
  } cases[] = {
      {A::seek_ahead, 1000, vga_rate, 1350},
      {A::seek_back, 1000, vga_rate, 650},
      {A::seek_back, 300, vga_rate, 0},  // before the start: the start
      {A::seek_far_ahead, 0, vga_rate, 4205},
      {A::seek_far_back, 10000, vga_rate, 5795},
      {A::seek_far_back, 4205, vga_rate, 0},
      {A::seek_first_tick, 123456, vga_rate, 0},
      {A::step_ahead, 0, vga_rate, 1},
      {A::step_back, 7, vga_rate, 6},
      {A::step_back, 0, vga_rate, 0},
      {A::seek_ahead, 10, 60000, 310},  // a timer at another rate: 5 s are its 300 ticks
      {A::seek_ahead, 10, 70100, 361},  // 350.5 ticks round up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seek_target(c.action, c.shown, c.rate), c.target)
        << static_cast<int>(c.action) << " from " << c.shown << " at " << c.rate;
  }
  for (ViewerAction other : {A::none, A::toggle_pause, A::screenshot, A::volume_up}) {
    EXPECT_FALSE(seek_target(other, 1000, vga_rate)) << static_cast<int>(other);
  }
}

TEST(SeekTarget, PlaceIsMinutesSecondsAndTheTick) {
  const struct {
    int64_t tick;
    const char* place;
  } cases[] = {
      {0, "0:00 tick 0"},
      {70, "0:00 tick 70"},      // 0.9988 s
      {71, "0:01 tick 71"},
      {4556, "1:05 tick 4556"},
      {252310, "60:00 tick 252310"},  // an hour on: the minutes go on counting
  };
  for (const auto& c : cases) EXPECT_EQ(seek_place(c.tick, vga_rate), c.place);
}

}  // namespace
