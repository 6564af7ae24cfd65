// When the window must draw the picture again.
#include "pc/picture_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShownPicture, NewWhenAPixelOrTheDacChangesOrAfterInvalidation) {
  ShownPicture shown;
  std::vector<uint8_t> frame(frame_size, 0), dac(768, 0);
  EXPECT_TRUE(shown.changed(frame.data(), dac.data()));  // nothing shown yet
  shown.take(frame.data(), dac.data());
  EXPECT_FALSE(shown.changed(frame.data(), dac.data()));

  frame[frame_size - 1] = 1;  // the last pixel
  EXPECT_TRUE(shown.changed(frame.data(), dac.data()));
  EXPECT_TRUE(shown.changed(frame.data(), dac.data()));  // until it is taken
  shown.take(frame.data(), dac.data());
  EXPECT_FALSE(shown.changed(frame.data(), dac.data()));

  dac[767] = 63;  // the last component of the DAC alone
  EXPECT_TRUE(shown.changed(frame.data(), dac.data()));
  shown.take(frame.data(), dac.data());

  shown.invalidate();
  EXPECT_TRUE(shown.changed(frame.data(), dac.data()));
  shown.take(frame.data(), dac.data());
  EXPECT_FALSE(shown.changed(frame.data(), dac.data()));
}

}  // namespace
