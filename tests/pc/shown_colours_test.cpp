// The picture through the DAC as the colours shown.
#include "pc/shown_colours.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/frame_size.h"

namespace {

TEST(ShownColours, PixelsAreTheirEntriesAsRedGreenBlue) {
  std::vector<uint8_t> dac(768, 0), frame(frame_size, 0);
  dac[7 * 3] = 63;      // entry 7: red 255
  dac[7 * 3 + 1] = 1;   // green 4
  dac[7 * 3 + 2] = 32;  // blue 130
  dac[255 * 3 + 2] = 63;
  frame[1] = 7;
  frame[frame_size - 1] = 255;
  std::vector<uint32_t> pixels(frame_size);
  shown_pixels(frame.data(), dac.data(), pixels.data());
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[1], 0xFF0482u);
  EXPECT_EQ(pixels[frame_size - 1], 0x0000FFu);
}

}  // namespace
