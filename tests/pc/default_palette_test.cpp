// The palette the video BIOS loads on a switch to mode 13h: spot checks across each block rule.
#include <gtest/gtest.h>

#include <array>

#include "gfx/video.h"
#include "pc/ports.h"
#include "pc/dac.h"

namespace {

struct Entry {
  int index;
  int red, green, blue;
};

// The standard VGA values: 16 colours, 16 greys, nine blocks of 24 hues (blue, magenta, red,
// yellow, green, cyan) at three intensities and three saturations, eight blacks.
constexpr Entry expected_entries[] = {
    {0, 0, 0, 0},       {1, 0, 0, 42},      {6, 42, 21, 0},     {7, 42, 42, 42},
    {8, 21, 21, 21},    {9, 21, 21, 63},    {14, 63, 63, 21},   {15, 63, 63, 63},
    {16, 0, 0, 0},      {17, 5, 5, 5},      {23, 24, 24, 24},   {28, 45, 45, 45},
    {31, 63, 63, 63},   {32, 0, 0, 63},     {33, 16, 0, 63},    {36, 63, 0, 63},
    {39, 63, 0, 16},    {40, 63, 0, 0},     {41, 63, 16, 0},    {44, 63, 63, 0},
    {47, 16, 63, 0},    {48, 0, 63, 0},     {50, 0, 63, 31},    {52, 0, 63, 63},
    {55, 0, 16, 63},    {56, 31, 31, 63},   {58, 47, 31, 63},   {64, 63, 31, 31},
    {80, 45, 45, 63},   {92, 63, 63, 45},   {104, 0, 0, 28},    {116, 28, 28, 0},
    {128, 14, 14, 28},  {152, 20, 20, 28},  {176, 0, 0, 16},    {200, 8, 8, 16},
    {224, 11, 11, 16},  {247, 11, 12, 16},  {248, 0, 0, 0},     {255, 0, 0, 0}};

TEST(DefaultPalette, ModeSwitchLoadsTheStandardEntries) {
  outp(0x3C8, 0);
  for (int i = 0; i < 768; ++i) outp(0x3C9, 33);  // something else everywhere first
  set_video_mode(0x13);
  const uint8_t* dac = vga_dac();
  for (const Entry& e : expected_entries) {
    EXPECT_EQ((std::array<int, 3>{dac[e.index * 3], dac[e.index * 3 + 1], dac[e.index * 3 + 2]}),
              (std::array<int, 3>{e.red, e.green, e.blue}))
        << "entry " << e.index;
  }
  set_video_mode(0x03);
}

}  // namespace
