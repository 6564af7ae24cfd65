// The display's redraw decision on explicit machine times. Refresh n of mode 13h begins at the
// first nanosecond of dot n x 359200 of the 25.175 MHz dot clock: ceil(n x 359200 x 40000 / 1007).
#include "pc/refresh_watch.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t refresh_1 = 14'268'124;
constexpr int64_t refresh_2 = 28'536'247;
constexpr int64_t refresh_10 = 142'681'232;
constexpr int64_t refresh_11 = 156'949'355;

TEST(RefreshWatch, ObservesEachRefreshOnceAndSkipsThoseNobodyLookedAt) {
  RefreshWatch watch;
  const struct {
    int64_t t;
    bool new_refresh;
    int64_t next;
  } steps[] = {
      {0, true, refresh_1},
      {0, false, refresh_1},
      {refresh_1 - 1, false, refresh_1},  // the last nanosecond of refresh 0
      {refresh_1, true, refresh_2},
      {refresh_2 - 1, false, refresh_2},
      {refresh_10 + 5, true, refresh_11},  // refreshes 2..9 passed unobserved
      {refresh_10 + 6, false, refresh_11},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(watch.observe(s.t), s.new_refresh) << s.t;
    EXPECT_EQ(watch.next_refresh(), s.next) << s.t;
  }
  watch.reset();
  EXPECT_TRUE(watch.observe(refresh_10 + 6));
}

}  // namespace
