// The refresh rate, measured from the VGA model's retrace bit as a sound card driver measured it.
#include <gtest/gtest.h>

#include "pc/raster.h"
#include "snd/snd.h"

namespace {

TEST(RefreshRate, MeasuresTheVgaModelsRetrace) {
  const uint32_t rate = snd_refresh_rate();
  const double expected = vga_refresh_hz * 1000;  // 70086.3 milli-Hz
  // Loose: the poll's wake-ups on a loaded machine shift the timed span a little.
  EXPECT_NEAR(rate, expected, expected * 0.01);
}

}  // namespace
