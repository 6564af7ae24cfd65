// The machine's public facts that are computed: the level every output shows for a DAC level.
#include "pc/hardware.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Hardware, EachShownLevelIsRoundedFrom255Over63) {
  for (int v = 0; v < 64; ++v) {
    EXPECT_EQ(shown_level(static_cast<uint8_t>(v)), std::lround(v * 255.0 / 63.0)) << v;
  }
}

}  // namespace
