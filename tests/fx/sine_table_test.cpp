// The sine table that drives every motion, and its wrap-around lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>

#include "fx/sine_table.h"

namespace {

// Checks a 1024-entry sine table against fixed figures, its symmetry, and the lookup that brings
// any 32-bit index back into it. The suite hook fills the table once, before the first test; the
// tests then only read that shared table, so their order does not matter.
class SineTable : public testing::Test {
 protected:
  static void SetUpTestSuite() { build_sine_table(); }
};

TEST_F(SineTable, EntriesHaveTheirFigures) {
  const int32_t first[16] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 8, 9, 10, 10, 11};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sine_table[i], first[i]) << "entry " << i;
  const std::pair<int, int32_t> entries[] = {
      {64, 48},  {128, 89}, {192, 117}, {235, 125}, {256, 126},  {277, 125},
      {500, 9},  {512, 0},  {514, -1},  {768, -126}, {1020, -3}, {1023, 0},
  };
  for (const auto& [i, value] : entries) EXPECT_EQ(sine_table[i], value) << "entry " << i;
}

TEST_F(SineTable, PeaksStopShortOf127) {
  const auto [low, high] = std::minmax_element(sine_table, sine_table + 1024);
  EXPECT_EQ(*high, 126);
  EXPECT_EQ(*low, -126);
  for (int i = 0; i < 1024; ++i) {
    // Each peak is a plateau of 41 entries, centred on 256 and on 768. A 0 here means that the
    // entry lies outside both and must stay strictly below 126 in size.
    const int32_t peak = i >= 236 && i <= 276 ? 126 : i >= 748 && i <= 788 ? -126 : 0;
    if (peak) {
      EXPECT_EQ(sine_table[i], peak) << "entry " << i;
    } else {
      EXPECT_LT(std::abs(sine_table[i]), 126) << "entry " << i;
    }
  }
}

TEST_F(SineTable, IsOddSymmetricAndSumsToZero) {
  for (int i = 0; i < 512; ++i) EXPECT_EQ(sine_table[i + 512], -sine_table[i]) << "entry " << i;
  // Starts at 1, because the mirror of entry 0 would be entry 1024, one past the end.
  for (int i = 1; i < 512; ++i) EXPECT_EQ(sine_table[1024 - i], -sine_table[i]) << "entry " << i;
  EXPECT_EQ(std::accumulate(sine_table, sine_table + 1024, 0), 0);
  std::vector<int> zeros;
  for (int i = 0; i < 1024; ++i) {
    if (sine_table[i] == 0) zeros.push_back(i);
  }
  EXPECT_EQ(zeros, (std::vector<int>{0, 1, 511, 512, 513, 1023}));
}

TEST_F(SineTable, LookupWrapsEveryIndex) {
  const std::pair<int32_t, int32_t> lookups[] = {
      {-1, 0},   {-256, -126}, {1088, 48}, {-2048, 0},
      {1024, 0}, {2 * 0 - 256, -126},
  };
  for (const auto& [index, value] : lookups) EXPECT_EQ(sine_lookup(index), value) << index;
  // These pairs name the entry, not its value: -1025 + 2048 gives 1023, and INT32_MAX has its low
  // ten bits set, which is also 1023.
  const std::pair<int32_t, int> entries[] = {
      {INT32_MAX, 1023}, {INT32_MIN, 0}, {-1, 1023}, {-256, 768}, {-1023, 1}, {-1025, 1023},
  };
  for (const auto& [index, entry] : entries) {
    EXPECT_EQ(sine_lookup(index), sine_table[entry]) << index;
  }
}

}  // namespace
