// The status-port reads on explicit machine times. Line n of mode 13h begins at the first
// nanosecond of dot n x 800: line 400 (display off) at 12711023, 412 (retrace) at 13092354, 414
// (retrace over) at 13155909, and frame 1 at 14268124.
#include "pc/status_poll.h"

#include <gtest/gtest.h>

namespace {

struct Step {
  int64_t now;          // the read begins
  int64_t shown_at;     // the raster time it shows
  bool wait;            // it sleeps until then
  int64_t returned_at;  // the host hands the value back
  int value;
};

void run(StatusPoll& poll, const Step* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Step& s = steps[i];
    const StatusPoll::Read read = poll.begin(s.now);
    EXPECT_EQ(read.shown_at, s.shown_at) << "step " << i;
    EXPECT_EQ(read.wait, s.wait) << "step " << i;
    EXPECT_EQ(poll.end(read, s.returned_at), s.value) << "step " << i;
  }
}

TEST(StatusPoll, ARepeatWaitsForTheNextChangeAndALateWakeUpIsCaughtUpOneChangeARead) {
  const Step steps[] = {
      {0, 0, false, 0, 0x00},                    // the first read: the register as it is
      {1000, 12711023, true, 12711023, 0x01},    // same value: sleeps until line 400
      {12711033, 13092354, true, 15092354, 0x09},  // the retrace, but woken 2 ms late
      // Read at once after: 2 ms behind, still in the retrace, so on to its end, then to the
      // next frame: the loop sees every change although they all lie in the past.
      {15092854, 13155909, true, 15092954, 0x01},
      {15093054, 14268124, true, 15093154, 0x00},
      {15093254, 26979146, true, 26979146, 0x01},  // caught up: line 400 of frame 1, on time
  };
  StatusPoll poll;
  run(poll, steps, std::size(steps));
}

TEST(StatusPoll, TheProgramsOwnPausePaysTheLagOffAndTheLagIsBounded) {
  StatusPoll poll;
  const Step steps[] = {
      {26979156, 26979156, false, 26979156, 0x01},  // frame 1, line 400
      {26979166, 27360477, true, 30360477, 0x09},   // its retrace, woken 3 ms late
      {35360477, 35360477, false, 35360477, 0x00},  // 5 ms of the program's own: as it is
      {35360478, 41247270, true, 1041247270, 0x01},  // woken a whole second late...
      {1041247270, 941696128, true, 1041247270, 0x00},  // ...runs only 100 ms behind
  };
  run(poll, steps, std::size(steps));
}

}  // namespace
