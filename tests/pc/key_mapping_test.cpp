// The codes the window's keys and typed text give the console's queue.
#include "pc/key_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyMapping, KeysWithoutTextGiveTheirDosCodes) {
  const struct {
    HostKey key;
    int code;
  } cases[] = {{HostKey::escape, 27}, {HostKey::enter, 13}, {HostKey::backspace, 8},
               {HostKey::tab, 9},     {HostKey::other, 0}};
  for (const auto& c : cases) EXPECT_EQ(key_code(c.key), c.code) << static_cast<int>(c.key);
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
