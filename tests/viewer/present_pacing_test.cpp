// How many of the VGA's refreshes reach displays of other rates, one present per host refresh.
#include "viewer/present_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/raster.h"

namespace {

// The VGA refreshes among the first 1000 whose new picture is not presented, when one is
// offered at the start of each.
std::vector<int64_t> skipped_refreshes(int host_hz) {
  PresentPacing pacing;
  pacing.set_host_rate(host_hz);
  std::vector<int64_t> skipped;
  for (int64_t frame = 0; frame < 1000; ++frame) {
    if (!pacing.may_present(vga_frame_start(frame))) skipped.push_back(frame);
  }
  return skipped;
}

TEST(PresentPacing, OnePresentPerHostRefresh) {
  EXPECT_TRUE(skipped_refreshes(0).empty());    // rate unknown: every picture
  EXPECT_TRUE(skipped_refreshes(144).empty());  // faster than the VGA: every picture
  EXPECT_TRUE(skipped_refreshes(75).empty());
  // 70 Hz against 70.086 Hz: one picture in about 812 is left out.
  EXPECT_EQ(skipped_refreshes(70), (std::vector<int64_t>{1, 813}));
  // 60 Hz: one in seven (70.086 / 60 = 1.168), evenly: 7 refreshes apart, or 6 where the
  // rates' drift has added up (refresh 133 to 139, and every 19 or 20 skips on).
  const std::vector<int64_t> at_60 = skipped_refreshes(60);
  ASSERT_EQ(at_60.size(), 144u);
  EXPECT_EQ((std::vector<int64_t>(at_60.begin(), at_60.begin() + 4)),
            (std::vector<int64_t>{1, 7, 14, 21}));
  EXPECT_EQ(at_60[19], 133);
  EXPECT_EQ(at_60[20], 139);
  for (size_t i = 1; i < at_60.size(); ++i) {
    EXPECT_GE(at_60[i] - at_60[i - 1], 6) << i;
    EXPECT_LE(at_60[i] - at_60[i - 1], 7) << i;
  }
}

TEST(PresentPacing, ASecondPresentInOneHostRefreshWaits) {
  PresentPacing pacing;
  pacing.set_host_rate(60);
  EXPECT_TRUE(pacing.may_present(0));
  EXPECT_FALSE(pacing.may_present(16'666'666));  // still the first 1/60 s
  EXPECT_TRUE(pacing.may_present(16'666'667));
  EXPECT_FALSE(pacing.may_present(16'666'667));
}

}  // namespace
