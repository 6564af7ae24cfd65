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
      {{K::other}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_meaning(c.press), c.meaning)
        << static_cast<int>(c.press.key) << " alt " << c.press.alt << " ctrl " << c.press.ctrl;
  }
}

TEST(KeyMapping, OnlyPrintableAsciiTextHasACode) {
  const struct {
    char byte;
    int code;
  } cases[] = {{' ', 32},  {'a', 97},    {'~', 126},  {'0', 48},
               {'\x1f', 0}, {'\x7f', 0}, {'\r', 0},   {'\xc3', 0},  // a UTF-8 lead byte
               {'\xa9', 0}};
  for (const auto& c : cases) EXPECT_EQ(text_key_code(c.byte), c.code) << int{c.byte};
}

}  // namespace
