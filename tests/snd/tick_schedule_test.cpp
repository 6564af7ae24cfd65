// The timer's schedule on explicit times, to the nanosecond: absolute deadlines, catching up
// one tick a wake, dropping the ticks of a stall, pauses held in whole periods, the base
// locked to the display's frames; and the tick arithmetic under it.
#include "snd/tick_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "snd/refresh_rate.h"
#include "snd/tick_period.h"

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t base = 5'000'000'000;
constexpr SndTickPeriod one_ms = period_of_rate(1'000'000);
constexpr SndTickPeriod at_70086 = period_of_rate(70086);  // 14'268'184.8 ns
constexpr SndTickPeriod vga_frame = {449ull * 800 * 1'000'000'000, 25'175'000};

// wake: the timer wakes at `ns`, fires `tick`, and the next is due at `next_due`.
// pause: a pause of `ns` ends, and the next tick is due at `next_due`.
// look: at `ns`, `tick` is the latest tick due, and the next is due at `next_due`.
enum class Do { wake, pause, look };

struct Step {
  Do what;
  int64_t ns;
  uint64_t tick;
  int64_t next_due;
};

struct Case {
  const char* name;
  int64_t base;
  SndTickPeriod period;
  std::vector<Step> steps;
};

// A retrace measured to begin at 1000 s; the schedule starts a little after its fifth frame.
constexpr int64_t retrace = 1'000'000'000'000;
const int64_t frame_locked =
    frame_locked_base({70086, vga_frame, retrace}, retrace + 5 * 14'268'123 + 100'000);

TEST(TickSchedule, FiresTicksOnAbsoluteDeadlinesDroppingStallsAndHoldingPauses) {
  const Case cases[] = {
      {"on time",
       base,
       one_ms,
       {{Do::wake, base + 1 * ms, 1, base + 2 * ms}, {Do::wake, base + 2 * ms, 2, base + 3 * ms}}},
      {"a base still ahead: nothing due until a period after it",
       base,
       one_ms,
       {{Do::look, base - 5 * ms, 0, base + 1 * ms},
        {Do::look, base + 1 * ms - 1, 0, base + 1 * ms},
        {Do::look, base + 1 * ms, 1, base + 1 * ms},
        {Do::look, base + 7 * ms + 999'999, 7, base + 1 * ms}}},
      {"late within 100 ms: one tick a wake until it has caught up",
       base,
       one_ms,
       {{Do::wake, base + 41 * ms, 1, base + 2 * ms},
        {Do::wake, base + 41 * ms, 2, base + 3 * ms},
        {Do::wake, base + 41 * ms + 7, 3, base + 4 * ms}}},
      {"exactly 100 ms late: still caught up",
       base,
       one_ms,
       {{Do::wake, base + 101 * ms, 1, base + 2 * ms}}},
      {"late beyond 100 ms: the latest tick due, in phase",
       base,
       one_ms,
       {{Do::wake, base + 101 * ms + 1, 101, base + 102 * ms},
        {Do::wake, base + 102 * ms + 5, 102, base + 103 * ms}}},
      {"a stall after some ticks",
       base,
       one_ms,
       {{Do::wake, base + 1 * ms, 1, base + 2 * ms},
        {Do::wake, base + 252 * ms + ms / 2, 252, base + 253 * ms}}},
      {"a pause of a fraction of a period: one whole period",
       base,
       one_ms,
       {{Do::wake, base + 1 * ms, 1, base + 2 * ms},
        {Do::pause, 300'000, 0, base + 3 * ms},
        {Do::wake, base + 3 * ms, 2, base + 4 * ms}}},
      {"a pause of whole periods: exactly those",
       base,
       one_ms,
       {{Do::wake, base + 1 * ms, 1, base + 2 * ms},
        {Do::pause, 3 * ms, 0, base + 5 * ms},
        {Do::pause, 0, 0, base + 5 * ms},
        {Do::pause, 2 * ms + 1, 0, base + 8 * ms}}},
      {"pauses add up, and a stall after them keeps the shifted phase",
       base,
       one_ms,
       {{Do::wake, base + 1 * ms, 1, base + 2 * ms},
        {Do::pause, 300'000, 0, base + 3 * ms},
        {Do::pause, 1'500'000, 0, base + 5 * ms},
        {Do::look, base + 5 * ms, 2, base + 5 * ms},
        {Do::wake, base + 205 * ms + 1, 202, base + 206 * ms}}},
      {"a period of a fraction of a nanosecond: each deadline rounded down on its own",
       base,
       at_70086,
       {{Do::wake, base + 14'268'184, 1, base + 28'536'369},
        {Do::pause, 1, 0, base + 42'804'554},
        {Do::wake, base + 42'804'554, 2, base + 57'072'739}}},
      {"locked to the frames: an eighth of a frame after each retrace",
       frame_locked,
       vga_frame,
       {{Do::look, retrace + 73'124'129, 0, retrace + 1'783'515 + 71'340'615},
        {Do::wake, retrace + 73'124'130, 1, retrace + 1'783'515 + 85'608'738}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SndTickSchedule schedule(c.base, c.period);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      switch (step.what) {
        case Do::wake:
          ASSERT_LE(schedule.next_due(), step.ns) << "the timer wakes only when a tick is due";
          schedule.fired(schedule.firing_at(step.ns));
          EXPECT_EQ(schedule.last_fired(), step.tick);
          break;
        case Do::pause:
          schedule.hold(step.ns);
          break;
        case Do::look:
          EXPECT_EQ(schedule.latest_due(step.ns), step.tick);
          break;
      }
      EXPECT_EQ(schedule.next_due(), step.next_due);
      // The tick after the next is due where it will be once the next has fired.
      SndTickSchedule fired_next = schedule;
      fired_next.fired(schedule.last_fired() + 1);
      EXPECT_EQ(schedule.next_but_one_due(), fired_next.next_due());
    }
  }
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
