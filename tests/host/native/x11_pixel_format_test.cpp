// Which X images the scalers can write into as they are, as Xlib reports their format.
#include "host/native/x11_pixel_format.h"

#include <gtest/gtest.h>

namespace {

// One format passes, and each refused row departs from it in byte order, masks, depth or pixel
// size. The row of 32-bit depth has the same words and masks as the accepted one, so it is refused
// for its depth alone; the 30-bit row has 32-bit words too, but masks ten bits wide.
TEST(X11PixelFormat, OnlyWordsOf0xRRGGBBInThisProcessorsOrderTakeTheScaledPixels) {
  constexpr XImageFormat truecolour{24, 32, true, 0xFF0000, 0x00FF00, 0x0000FF};
  const struct {
    const char* what;
    XImageFormat format;
    bool fits;
  } cases[] = {
      {"24-bit colour in 32-bit words", truecolour, true},
      {"the most significant byte first", {24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF}, false},
      {"blue and red swapped", {24, 32, true, 0x0000FF, 0x00FF00, 0xFF0000}, false},
      {"32-bit depth, whose top byte is alpha", {32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF}, false},
      {"24-bit pixels packed in 3 bytes", {24, 24, true, 0xFF0000, 0x00FF00, 0x0000FF}, false},
      {"16-bit colour", {16, 16, true, 0xF800, 0x07E0, 0x001F}, false},
      {"30-bit colour", {30, 32, true, 0x3FF00000, 0x000FFC00, 0x000003FF}, false},
      {"8-bit palette", {8, 8, true, 0, 0, 0}, false},
  };
  // The row's description names the failing format, and the remaining rows still run.
  for (const auto& c : cases) EXPECT_EQ(holds_scaled_pixels(c.format), c.fits) << c.what;
}

}  // namespace
