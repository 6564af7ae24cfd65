// Under SDL's dummy video driver the window shows nothing to anyone, so nothing is drawn in it;
// its keys still come at the first refresh observed after they were typed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/video.h"
#include "pc/hardware.h"
#include "pc/key_queue.h"
#include "pc/screen.h"
#include "support/typed_key.h"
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

// The observations before it found nothing to take, and the key comes well within the time
// after which SDL's queue is pumped anyway.
TEST(UnseenDisplay, AKeyTypedComesAtTheNextRefresh) {
  set_video_mode(0x13);
  show_next_refresh();
  show_next_refresh();
  ASSERT_FALSE(key_queued());
  type_key(SDLK_ESCAPE);
  show_next_refresh();
  ASSERT_TRUE(key_queued());
  EXPECT_EQ(take_queued_key(), esc_key);
  set_video_mode(0x03);
}

}  // namespace
