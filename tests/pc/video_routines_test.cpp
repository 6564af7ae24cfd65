// The palette routines as the DAC receives them, the rotation and the fade.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "gfx/video.h"
#include "pc/dac.h"
#include "pc/host.h"
#include "pc/raster.h"

namespace {

using Palette = std::array<uint8_t, 768>;

Palette filled(uint8_t value) {
  Palette palette;
  palette.fill(value);
  return palette;
}

Palette dac_contents() {
  Palette dac;
  std::memcpy(dac.data(), vga_dac(), dac.size());
  return dac;
}

TEST(SetPalette, LoadsEightBitLevelsShiftedRightByTwo) {
  const struct {
    uint8_t level;
    uint8_t dac;
  } cases[] = {{255, 63}, {3, 0}, {4, 1}, {128, 32}, {0, 0}};
  for (const auto& c : cases) {
    set_palette(filled(c.level).data());
    EXPECT_EQ(dac_contents(), filled(c.dac)) << "level " << int{c.level};
  }
  Palette ramp;
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<uint8_t>(i * 7);
  set_palette(ramp.data());
  for (int i = 0; i < 768; ++i) ASSERT_EQ(vga_dac()[i], ramp[i] >> 2) << "component " << i;
}

TEST(SetPalette6Bit, LoadsValuesAsTheyStandAndTheDacKeepsSixBits) {
  Palette palette;
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5 + 1);
  set_palette_6bit(palette.data());
  for (int i = 0; i < 768; ++i) ASSERT_EQ(vga_dac()[i], palette[i] & 0x3F) << "component " << i;
}

Palette distinct_6bit_palette() {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i & 0x3F);
    palette[i * 3 + 1] = static_cast<uint8_t>(i >> 2);
    palette[i * 3 + 2] = static_cast<uint8_t>((i * 3) & 0x3F);
  }
  return palette;
}

TEST(RotatePalette, MovesEntriesOneToTwoFiftyFiveDownByOne) {
  const Palette start = distinct_6bit_palette();
  Palette palette = start;
  rotate_palette(palette.data());
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(palette[c], start[c]);                 // entry 0 stays
    EXPECT_EQ(palette[255 * 3 + c], start[3 + c]);   // entry 1 goes round to 255
    for (int i = 1; i < 255; ++i) ASSERT_EQ(palette[i * 3 + c], start[(i + 1) * 3 + c]);
  }
  EXPECT_EQ(dac_contents(), palette);
  for (int turn = 1; turn < 255; ++turn) rotate_palette(palette.data());
  EXPECT_EQ(palette, start);
  EXPECT_EQ(dac_contents(), start);
}

// One fade, as the demo ends: 256 refreshes, black at the end, the caller's palette untouched.
TEST(FadeOut, DarkensToBlackOver256RefreshesOnACopy) {
  Palette palette;
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(255 - i % 256);
  const Palette original = palette;
  set_palette(palette.data());
  const int64_t first_frame = vga_raster_at(machine_time_ns()).frame;
  fade_out(palette.data());
  const int64_t frames = vga_raster_at(machine_time_ns()).frame - first_frame;
  EXPECT_EQ(dac_contents(), filled(0));
  EXPECT_EQ(palette, original);
  // One retrace a pass: the first may still come in the frame the fade began in; a host that
  // woke the process late can leave it a few frames behind at the end.
  EXPECT_GE(frames, 255);
  EXPECT_LE(frames, 264);
}

}  // namespace
