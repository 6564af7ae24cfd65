// Input status register 1 against the raster clock of mode 13h: 25.175 MHz dots, 800 dots a
// line, 449 lines a frame, retrace on lines 412 and 413, display disabled from line 400.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "gfx/video.h"
#include "pc/machine_clock.h"
#include "pc/ports.h"
#include "pc/raster.h"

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

int retrace_starts(int64_t from, int64_t to) {
  int starts = 0;
  for (int64_t t = vga_next_status_change(from); t <= to; t = vga_next_status_change(t)) {
    starts += vga_status_at(t) == 0x09;
  }
  return starts;
}

// A loop polling the register sees every change, in the order of the hardware, even where the
// host wakes it late, and reads once a change: a read that finds nothing new sleeps until the
// next change.
TEST(StatusPort, PollingLoopSeesEveryChangeAndSleepsBetweenThem) {
  const int64_t first_frame = vga_raster_at(machine_time_ns()).frame;
  const int64_t from = machine_time_ns();
  std::vector<int> values;
  while (vga_raster_at(machine_time_ns()).frame < first_frame + 8) values.push_back(inp(0x3DA));
  const int64_t to = machine_time_ns();

  const std::set<std::pair<int, int>> steps = {{0x00, 0x01}, {0x01, 0x09}, {0x09, 0x01},
                                               {0x01, 0x00}};
  int retraces = 0;
  int changes = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i - 1] == values[i]) continue;
    EXPECT_TRUE(steps.count({values[i - 1], values[i]})) << values[i - 1] << " -> " << values[i];
    retraces += values[i] == 0x09;
    ++changes;
  }
  // A loop woken late runs a little behind, so the counts may lack the last change or two.
  EXPECT_NEAR(retraces, retrace_starts(from, to), 1);
  EXPECT_NEAR(changes, status_changes(from, to), 2);
  EXPECT_LE(static_cast<int>(values.size()), changes + 1);
}

// The start of the first retrace after t: a retrace under way at t does not count.
int64_t next_retrace_start(int64_t t) {
  do t = vga_next_status_change(t);
  while (vga_status_at(t) != 0x09);
  return t;
}

// No wait ends before the next retrace has begun, and one that is called during a retrace
// lets it pass; the host may make a wait end later, never earlier. The fade checks the pace.
TEST(WaitRetrace, EndsOnlyOnceTheNextRetraceHasBegun) {
  for (int i = 0; i < 10; ++i) {
    const int64_t before = machine_time_ns();
    wait_retrace();
    EXPECT_GE(machine_time_ns(), next_retrace_start(before)) << "wait " << i;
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
