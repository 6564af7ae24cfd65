// The title's notes, the pointer's hiding and the volume steps, on explicit times.
#include <gtest/gtest.h>

#include "viewer/viewer_timing.h"
#include "viewer/volume_setting.h"

namespace {

// One second in nanoseconds, the unit of the times below. The tests pass the current time in as a
// number, so they can check the last nanosecond before a limit and the limit itself without
// waiting. The title and the volume keep state from call to call, so the order of the steps within
// a test matters.
constexpr int64_t s = 1'000'000'000;

TEST(WindowTitle, ANoteLastsTwoSecondsAndFollowsThePause) {
  WindowTitle title;
  EXPECT_EQ(title.at(0, false), "VANTRE DEMO");
  EXPECT_EQ(title.at(0, true), "VANTRE DEMO - paused");
  title.note("volume 50%", 10 * s);
  const struct {
    int64_t t;
    bool paused;
    const char* shown;
  } steps[] = {
      {10 * s, false, "VANTRE DEMO - volume 50%"},
      {12 * s - 1, true, "VANTRE DEMO - paused - volume 50%"},
      {12 * s, false, "VANTRE DEMO"},
      {12 * s, true, "VANTRE DEMO - paused"},
  };
  for (const auto& step : steps) EXPECT_EQ(title.at(step.t, step.paused), step.shown) << step.t;
  EXPECT_EQ(title.note_end(), 12 * s);
  // Set while the first note would still run until 12 s; its own end is 13 s.
  title.note("muted", 11 * s);  // a new note replaces the old and lasts its own 2 s
  EXPECT_EQ(title.at(12 * s, false), "VANTRE DEMO - muted");
  EXPECT_EQ(title.at(13 * s, false), "VANTRE DEMO");
}

TEST(PointerShown, InAWindowForTwoSecondsAfterItMovedNeverInFullscreen) {
  EXPECT_TRUE(pointer_shown(false, 5 * s, 5 * s));
  EXPECT_TRUE(pointer_shown(false, 5 * s, 7 * s - 1));
  // The end is exclusive: exactly two seconds after the move the pointer is already hidden.
  EXPECT_FALSE(pointer_shown(false, 5 * s, 7 * s));
  EXPECT_FALSE(pointer_shown(true, 5 * s, 5 * s));
}

TEST(VolumeSetting, StepsOfTenClampedAndAMuteThatKeepsTheLevel) {
  VolumeSetting volume;
  EXPECT_EQ(volume.percent(), 100);
  // Already at 100, so the step must change nothing.
  volume.step_up();
  EXPECT_EQ(volume.text(), "volume 100%");
  for (int i = 0; i < 3; ++i) volume.step_down();
  EXPECT_EQ(volume.percent(), 70);
  volume.toggle_mute();
  EXPECT_EQ(volume.percent(), 0);
  EXPECT_EQ(volume.text(), "muted");
  volume.toggle_mute();
  EXPECT_EQ(volume.percent(), 70);
  volume.toggle_mute();
  volume.step_down();  // a step undoes the mute
  EXPECT_EQ(volume.text(), "volume 60%");
  // Six steps take 60 to 0; the other two must stay there.
  for (int i = 0; i < 8; ++i) volume.step_down();
  EXPECT_EQ(volume.percent(), 0);
  // Zero reached by steps is not a mute, so the text still gives the level.
  EXPECT_EQ(volume.text(), "volume 0%");
}

}  // namespace
