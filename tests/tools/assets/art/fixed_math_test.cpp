#include "art/fixed_math.h"

#include <gtest/gtest.h>

namespace {

// With nothing to sum the noise is flat at its middle level, not a division by zero; with one
// octave it is that octave's value noise.
TEST(FractalNoise, NoOctaveGivesTheMiddleLevelAndOneOctaveItsValueNoise) {
  const struct {
    int32_t x256, y256, cell;
    int octaves;
  } flat[] = {{0, 0, 32, 0}, {700, 1300, 32, 0}, {700, 1300, 0, 6}};
  for (const auto& c : flat) {
    EXPECT_EQ(fractal_noise(c.x256, c.y256, c.cell, 256, c.octaves, 9), 32768)
        << c.x256 << "," << c.y256 << " cell " << c.cell << " octaves " << c.octaves;
  }
  for (int32_t x256 : {0, 700, 5000}) {
    EXPECT_EQ(fractal_noise(x256, 1300, 32, 256, 1, 9), value_noise(x256, 1300, 32, 256, 9));
  }
}

}  // namespace
