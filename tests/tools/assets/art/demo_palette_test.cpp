// demo_palette: the fixed entries, and brightness that never falls from one entry to the next
// (the plane band darkens a texel by scaling its index).
#include <gtest/gtest.h>

#include "demo/demo_palette.h"

namespace {

TEST(DemoPalette, HoldsTheFixedEntries) {
  const struct {
    int index, red, green, blue;
  } rows[] = {
      {0, 0, 0, 0},        {1, 25, 14, 91},     {16, 54, 16, 68},    {32, 83, 16, 52},
      {64, 136, 15, 36},   {96, 193, 34, 25},   {128, 221, 79, 49},  {160, 249, 128, 60},
      {192, 250, 191, 30}, {224, 245, 221, 152}, {254, 252, 251, 242}, {255, 255, 255, 255},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(demo_palette[3 * r.index + 0], r.red);
    EXPECT_EQ(demo_palette[3 * r.index + 1], r.green);
    EXPECT_EQ(demo_palette[3 * r.index + 2], r.blue);
  }
}

// Luma by the weights of ITU-R BT.601, in thousandths.
int luma(int index) {
  return 299 * demo_palette[3 * index] + 587 * demo_palette[3 * index + 1] +
         114 * demo_palette[3 * index + 2];
}

TEST(DemoPalette, BrightnessNeverFalls) {
  for (int i = 1; i < 256; ++i) EXPECT_GE(luma(i), luma(i - 1)) << i;
}

}  // namespace
