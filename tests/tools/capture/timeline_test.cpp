// The capture's one clock: VGA frames, 60 fps frames and 48 kHz samples without drift.
#include "timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(Timeline, SamplesOfEachVgaFrameComeFromTheExactRatioWithoutDrift) {
  // 48000 * 359200 / 25175000 = 689664 / 1007 samples a frame, about 684.87.
  const Timeline all = make_timeline(0, 100000 * vga_frame_units, vga_frame_units);
  int64_t total = 0;
  for (int64_t k = 0; k < all.count(); ++k) {
    const int64_t count = all.first_sample(k + 1) - all.first_sample(k);
    ASSERT_TRUE(count == 684 || count == 685) << k;
    total += count;
  }
  EXPECT_EQ(total, int64_t{100000} * 689664 / 1007);
  // After one second's worth of frames the music is within one sample of 48000 per second.
  EXPECT_EQ(all.first_sample(125875), 1796 * 48000);
}

TEST(Timeline, SixtyFpsPulldownShowsTheDemoFrameOnScreenAtEachFrameStart) {
  const Timeline sixty = make_timeline(0, 60 * units_per_second, fps60_frame_units);
  EXPECT_EQ(sixty.count(), 3600);
  const struct {
    int64_t k, demo_frame;
  } cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 7}, {7, 8}, {59, 68}, {60, 70}, {61, 71},
               {21551, 25173}, {21552, 25175}};
  for (const auto& c : cases) EXPECT_EQ(sixty.demo_frame(c.k), c.demo_frame) << c.k;
  EXPECT_EQ(sixty.first_sample(3600), 60 * 48000);  // 800 samples a frame exactly
  EXPECT_EQ(sixty.first_sample(1), 800);
}

TEST(Timeline, SpansCoverTheFramesThatStartInsideThem) {
  const struct {
    int64_t begin, end, frame_units, first, end_frame;
  } cases[] = {
      {300 * vga_frame_units, 340 * vga_frame_units, vga_frame_units, 300, 340},  // 300..339
      {7 * vga_frame_units, 8 * vga_frame_units, vga_frame_units, 7, 8},          // one frame
      {0, 60000 * units_per_millisecond, vga_frame_units, 0, 4206},  // 60 s: 4205.18 frames
      {0, 70 * vga_frame_units, fps60_frame_units, 0, 60},           // 0..69 at 60 fps
      {300 * vga_frame_units, 340 * vga_frame_units, fps60_frame_units, 257, 292},
  };
  for (const auto& c : cases) {
    const Timeline t = make_timeline(c.begin, c.end, c.frame_units);
    EXPECT_EQ(t.first, c.first) << c.begin;
    EXPECT_EQ(t.end, c.end_frame) << c.begin;
    // Every output frame shows a demo frame of the span.
    EXPECT_GE(t.demo_frame(t.first), c.begin / vga_frame_units);
    EXPECT_LT(t.demo_frame(t.end - 1), (c.end + vga_frame_units - 1) / vga_frame_units);
  }
}

}  // namespace
