// Under SDL's dummy video driver the window shows nothing to anyone, so nothing is drawn in it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/video.h"
#include "pc/screen.h"
#include "window_helpers.h"

namespace {

TEST(UnseenDisplay, NothingIsDrawnUnderTheDummyDriver) {
  set_video_mode(0x13);
  ASSERT_NE(machine_window(), nullptr);
  std::memset(screen, 15, sizeof screen);  // the default palette's white
  show_next_refresh();
  show_next_refresh();
  // A surface that the presenter never asked for is made now, untouched.
  EXPECT_EQ(window_pixel(320, 240), (Rgb{0, 0, 0}));
  set_video_mode(0x03);
}

}  // namespace
