// Input status register 1 against the raster clock of mode 13h: 25.175 MHz dots, 800 dots a
// line, 449 lines a frame, retrace on lines 412 and 413, display disabled from line 400.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "gfx/video.h"
#include "pc/host.h"
#include "pc/ports.h"
#include "pc/raster.h"
#include "pc/status_poll.h"

namespace {

constexpr double line_ns = 800 / 25.175e6 * 1e9;  // 31777.557 ns
constexpr double frame_ns = 449 * line_ns;        // 14.268 ms

int64_t time_in_line(int64_t frame, double line) {
  return std::llround((static_cast<double>(frame * 449) + line) * line_ns);
}

TEST(StatusPort, ValuesThroughAFrame) {
  const struct {
    double line;
    int status;
  } cases[] = {{0.5, 0x00},   {399.5, 0x00}, {400.5, 0x01}, {411.5, 0x01}, {412.01, 0x09},
               {413.99, 0x09}, {414.01, 0x01}, {448.99, 0x01}, {449.01, 0x00}};
  for (int64_t frame : {int64_t{0}, int64_t{3}, int64_t{252'311}}) {  // start, soon, an hour on
    for (const auto& c : cases) {
      EXPECT_EQ(vga_status_at(time_in_line(frame, c.line)), c.status)
          << "frame " << frame << " line " << c.line;
    }
  }
}

TEST(StatusPort, ChangesComeAtTheLineStartsOfEachFrame) {
  for (int64_t frame : {int64_t{0}, int64_t{70}, int64_t{252'311}}) {
    const int64_t start = vga_frame_start(frame);
    EXPECT_NEAR(static_cast<double>(start), static_cast<double>(frame) * frame_ns, 1.0);
    int64_t t = start;
    for (double line : {400.0, 412.0, 414.0, 449.0}) {
      t = vga_next_status_change(t);
      EXPECT_NEAR(static_cast<double>(t), (static_cast<double>(frame * 449) + line) * line_ns, 1.0)
          << "frame " << frame << " line " << line;
    }
    EXPECT_EQ(t, vga_frame_start(frame + 1));
  }
  // A retrace lasts two lines, 63.6 us, and the next begins one frame, 14.268 ms, later.
  const int64_t retrace = vga_next_status_change(vga_next_status_change(0));
  EXPECT_NEAR(static_cast<double>(vga_next_status_change(retrace) - retrace), 2 * line_ns, 1.0);
  const int64_t next_retrace = vga_next_status_change(vga_next_status_change(
      vga_next_status_change(vga_next_status_change(retrace))));
  EXPECT_NEAR(static_cast<double>(next_retrace - retrace), frame_ns, 1.0);
}

int status_changes(int64_t from, int64_t to) {
  int changes = 0;
  for (int64_t t = vga_next_status_change(from); t <= to; t = vga_next_status_change(t)) {
    ++changes;
  }
  return changes;
}

// The start of the first retrace after t: a retrace under way at t does not count.
int64_t next_retrace_start(int64_t t) {
  do t = vga_next_status_change(t);
  while (vga_status_at(t) != 0x09);
  return t;
}

// A pause of the program's own as long as the longest lag: the next read of the register is
// on time again, whatever an earlier test's reads left behind.
void pay_off_any_lag() { machine_sleep_until(machine_time_ns() + longest_status_lag_ns); }

// A loop polling the register sees every change, in the order of the hardware, even where the
// host wakes it late, and reads once a change: a read that finds nothing new sleeps until the
// next change. A loop woken late runs behind the raster and catches up, so it is counted up to
// the eighth retrace it sees rather than up to a moment of the host's clock.
TEST(StatusPort, PollingLoopSeesEveryChangeAndSleepsBetweenThem) {
  pay_off_any_lag();
  int64_t from = 0;
  std::vector<int> values;
  for (int attempt = 0; attempt < 10 && values.empty(); ++attempt) {
    from = machine_time_ns();
    const int first = inp(0x3DA);
    // The first read shows the register somewhere in [from, now]: no change may lie there.
    if (status_changes(from, machine_time_ns()) == 0) values.push_back(first);
  }
  ASSERT_FALSE(values.empty()) << "a change fell inside every first read";

  const std::set<std::pair<int, int>> steps = {{0x00, 0x01}, {0x01, 0x09}, {0x09, 0x01},
                                               {0x01, 0x00}};
  int retraces = 0;
  int changes = 0;
  while (retraces < 8) {
    const int value = inp(0x3DA);
    if (value != values.back()) {
      EXPECT_TRUE(steps.count({values.back(), value})) << values.back() << " -> " << value;
      retraces += value == 0x09;
      ++changes;
    }
    values.push_back(value);
  }
  const int64_t to = machine_time_ns();

  int64_t eighth_retrace = from;
  for (int i = 0; i < 8; ++i) eighth_retrace = next_retrace_start(eighth_retrace);
  EXPECT_EQ(changes, status_changes(from, eighth_retrace));
  EXPECT_GE(to, eighth_retrace);  // nothing is seen before it happens
  EXPECT_LE(static_cast<int>(values.size()), changes + 1);
}

// No wait ends before the next retrace has begun, and one that is called during a retrace
// lets it pass; the host may make a wait end later, never earlier. The fade checks the pace.
// Waits in a row end at one retrace after another, however late the host wakes them: wait i
// ends no earlier than the (i + 1)th retrace start after the first wait began.
TEST(WaitRetrace, EndsOnlyOnceTheNextRetraceHasBegun) {
  pay_off_any_lag();
  int64_t retrace = machine_time_ns();
  for (int i = 0; i < 10; ++i) {
    wait_retrace();
    retrace = next_retrace_start(retrace);
    EXPECT_GE(machine_time_ns(), retrace) << "wait " << i;
  }
}

TEST(WaitRetrace, CalledInARetraceWaitsForTheNextOne) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int64_t frame = vga_raster_at(machine_time_ns()).frame + 1;
    machine_sleep_until(time_in_line(frame, 405));
    while (machine_time_ns() < time_in_line(frame, 412.5)) {
    }
    const int64_t before = machine_time_ns();
    if (!(vga_status_at(before) & 0x08)) continue;  // ran too late: try again
    wait_retrace();
    EXPECT_GE(machine_time_ns(), time_in_line(frame + 1, 412));
    return;
  }
  GTEST_SKIP() << "never ran inside a retrace";
}

}  // namespace
