// What the window's keys mean: codes for the demo's queue, or the viewer's commands.
#include "viewer/key_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyMapping, CodesAndViewerActions) {
  using A = ViewerAction;
  using K = HostKey;
  const struct {
    KeyPress press;
    KeyMeaning meaning;
  } cases[] = {
      {{K::escape}, {27}},
      {{K::escape, true, true}, {27}},
      {{K::enter}, {13}},
      {{K::enter, false, true}, {13}},
      {{K::enter, true}, {0, A::toggle_fullscreen}},  // Alt+Enter types nothing
      {{K::backspace}, {8}},
      {{K::tab}, {9}},
      {{K::f1}, {0, A::toggle_help}},
      {{K::f1, true, true}, {0, A::toggle_help}},
      {{K::f11}, {0, A::toggle_fullscreen}},
      {{K::f5}, {0, A::cycle_scaling}},
      {{K::f5, false, true}, {0, A::screenshot}},
      {{K::f12}, {0, A::screenshot}},
      {{K::print_screen}, {0, A::screenshot}},
      {{K::pause}, {0, A::toggle_pause}},
      {{K::p, true}, {0, A::toggle_pause}},
      {{K::p}, {}},  // a plain p comes as text
      {{K::f8}, {0, A::toggle_mute}},
      {{K::f9}, {0, A::volume_down}},
      {{K::f10}, {0, A::volume_up}},
      {{K::space}, {0, A::toggle_pause}},
      {{K::q}, {27}},  // ends the show as Esc does
      {{K::q, false, true}, {27}},
      {{K::m}, {0, A::toggle_mute}},
      {{K::digit_9}, {0, A::volume_down}},
      {{K::digit_0}, {0, A::volume_up}},
      {{K::left}, {0, A::seek_back}},
      {{K::right}, {0, A::seek_ahead}},
      {{K::down}, {0, A::seek_far_back}},
      {{K::page_down}, {0, A::seek_far_back}},
      {{K::up}, {0, A::seek_far_ahead}},
      {{K::page_up}, {0, A::seek_far_ahead}},
      {{K::home}, {0, A::seek_first_tick}},
      {{K::period}, {0, A::step_ahead}},
      {{K::comma}, {0, A::step_back}},
      {{K::other}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_meaning(c.press), c.meaning)
        << static_cast<int>(c.press.key) << " alt " << c.press.alt << " ctrl " << c.press.ctrl;
  }
}

TEST(KeyMapping, ADoubleClickTogglesFullscreen) {
  EXPECT_EQ(click_meaning(1), ViewerAction::none);
  EXPECT_EQ(click_meaning(2), ViewerAction::toggle_fullscreen);
  EXPECT_EQ(click_meaning(3), ViewerAction::none);  // a triple click undoes nothing
}

// Printable ASCII text is the demo's but for '?', the key help's; other bytes are nothing.
TEST(KeyMapping, TextMeaning) {
  const struct {
    char byte;
    KeyMeaning meaning;
  } cases[] = {{' ', {32}},   {'a', {97}},   {'~', {126}}, {'0', {48}},
               {'/', {47}},   {'>', {62}},   {'?', {0, ViewerAction::toggle_help}},
               {'\x1f', {}},  {'\x7f', {}},  {'\r', {}},   {'\xc3', {}},  // a UTF-8 lead byte
               {'\xa9', {}}};
  for (const auto& c : cases) EXPECT_EQ(text_meaning(c.byte), c.meaning) << int{c.byte};
}

}  // namespace
