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
#include "pc/vga.h"

namespace {

constexpr double line_ns = 800 / 25.175e6 * 1e9;  // 31777.557 ns
constexpr double frame_ns = 449 * line_ns;        // 14.268 ms

int64_t time_in_line(int64_t frame, double line) {
  return std::llround((frame * 449 + line) * line_ns);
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
    EXPECT_NEAR(static_cast<double>(start), frame * frame_ns, 1.0);
    int64_t t = start;
    for (double line : {400.0, 412.0, 414.0, 449.0}) {
      t = vga_next_status_change(t);
      EXPECT_NEAR(static_cast<double>(t), (frame * 449 + line) * line_ns, 1.0)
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

// The values the register takes at some time within [from, to].
std::set<int> status_values(int64_t from, int64_t to) {
  std::set<int> values;
  for (int64_t t = from; t <= to; t = vga_next_status_change(t)) values.insert(vga_status_at(t));
  return values;
}

int status_changes(int64_t from, int64_t to) {
  int changes = 0;
  for (int64_t t = vga_next_status_change(from); t <= to; t = vga_next_status_change(t)) {
    ++changes;
  }
  return changes;
}

// A loop polling the register sees its values as they are during each read, changing in the
// order of the hardware, and reads about twice a change: a read that finds nothing new sleeps
// until the next change.
TEST(StatusPort, PollingLoopSeesTheHardwareSequenceAndSleepsBetweenChanges) {
  const int64_t first_frame = vga_raster_at(machine_time_ns()).frame;
  struct Read {
    int64_t before, after;
    int value;
  };
  std::vector<Read> reads;
  while (vga_raster_at(machine_time_ns()).frame < first_frame + 5) {
    Read read;
    read.before = machine_time_ns();
    read.value = inp(0x3DA);
    read.after = machine_time_ns();
    reads.push_back(read);
  }
  const std::set<std::pair<int, int>> steps = {{0x00, 0x01}, {0x01, 0x09}, {0x09, 0x01},
                                               {0x01, 0x00}};
  int retraces = 0;
  for (size_t i = 0; i < reads.size(); ++i) {
    const Read& read = reads[i];
    EXPECT_TRUE(status_values(read.before, read.after).count(read.value))
        << "read " << read.value << " over [" << read.before << ", " << read.after << "]";
    if (i == 0 || reads[i - 1].value == read.value) continue;
    EXPECT_TRUE(steps.count({reads[i - 1].value, read.value}))
        << reads[i - 1].value << " -> " << read.value;
    retraces += read.value == 0x09;
  }
  EXPECT_GE(retraces, 3);
  EXPECT_LE(static_cast<int>(reads.size()),
            2 * status_changes(reads.front().before, reads.back().after) + 2);
}

// The frame whose retrace a wait that has just returned saw begin: a late return may already
// be in the next frame.
int64_t retrace_frame_now() {
  const RasterPosition now = vga_raster_at(machine_time_ns());
  return now.line >= 412 ? now.frame : now.frame - 1;
}

TEST(WaitRetrace, EachWaitEndsAtTheStartOfALaterRetrace) {
  wait_retrace();
  const int64_t first = retrace_frame_now();
  int64_t frame = first;
  for (int i = 0; i < 10; ++i) {
    wait_retrace();
    const int64_t now = retrace_frame_now();
    EXPECT_GT(now, frame);
    frame = now;
  }
  EXPECT_LE(frame - first, 12);  // one refresh a wait, give or take a refresh the host lost
}

TEST(WaitRetrace, CalledInARetraceWaitsForTheNextOne) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int64_t frame = vga_raster_at(machine_time_ns()).frame + 1;
    machine_sleep_until(time_in_line(frame, 411));
    while (machine_time_ns() < time_in_line(frame, 412.5)) {
    }
    if (!(vga_status_at(machine_time_ns()) & 0x08)) continue;  // ran too late: try again
    wait_retrace();
    EXPECT_EQ(retrace_frame_now(), frame + 1);
    return;
  }
  GTEST_SKIP() << "never ran inside a retrace";
}

}  // namespace
