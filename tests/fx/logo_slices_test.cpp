#include "fx/logo_slices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "support/synthetic_picture.h"
#include "gfx/back_buffer.h"

namespace {

using Pixel = std::tuple<int32_t, int32_t, int32_t>;  // column, row, colour

int32_t slice_of(int32_t column) {
  for (int32_t i = 0; i < 6; ++i)
    if (column >= logo_slice_bounds[i] && column < logo_slice_bounds[i + 1]) return i;
  return -1;
}

// A logo 300 wide and 3 tall, transparent but for each slice's first column (10 + slice) and
// last column (20 + slice), and the unused columns 0 to 15 and 297 to 299 (99), which must
// never show.
std::set<Pixel> drawn_markers(int32_t t) {
  const Picture logo(300, 3, [](int32_t x, int32_t) -> uint8_t {
    const int32_t i = slice_of(x);
    if (i < 0) return 99;
    if (x == logo_slice_bounds[i]) return static_cast<uint8_t>(10 + i);
    if (x == logo_slice_bounds[i + 1] - 1) return static_cast<uint8_t>(20 + i);
    return 0;
  });
  build_sine_table();
  frame_counter.store(t);
  std::memset(back_buffer, 0, sizeof back_buffer);
  draw_logo_slices(&logo.image);
  std::set<Pixel> pixels;
  for (int32_t at = 0; at < 64000; ++at)
    if (back_buffer[at]) pixels.emplace(at % 320, at / 320, back_buffer[at]);
  return pixels;
}

TEST(LogoSlices, EachSliceLandsWhereItsBounceAndSwayPutIt) {
  const struct {
    int32_t t;
    int32_t x[6], y[6];  // slice 0 to 5
  } cases[] = {
      {0, {41, 98, 141, 162, 203, 221}, {3, 2, 6, 0, 7, 0}},
      {64, {42, 97, 138, 161, 204, 224}, {7, 0, 6, 2, 3, 5}},
      {128, {41, 95, 138, 163, 206, 224}, {3, 5, 0, 7, 0, 7}},
      {256, {41, 98, 141, 162, 203, 221}, {3, 2, 6, 0, 7, 0}},  // one whole period later
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    std::set<Pixel> expected;
    for (int32_t i = 0; i < 6; ++i) {
      const int32_t count = logo_slice_bounds[i + 1] - logo_slice_bounds[i];
      for (int32_t row = 0; row < 3; ++row) {
        expected.emplace(c.x[i], c.y[i] + row, 10 + i);
        expected.emplace(c.x[i] + count - 1, c.y[i] + row, 20 + i);
      }
    }
    EXPECT_EQ(drawn_markers(c.t), expected);
  }
}

TEST(LogoSlices, LowerSlicesLieOnTopAndColourZeroIsTransparent) {
  // Solid slices of colour 1 + slice, with two transparent holes in slice 0.
  const Picture logo(300, 20, [](int32_t x, int32_t y) -> uint8_t {
    if ((x == 75 || x == 20) && y == 10) return 0;
    return static_cast<uint8_t>(1 + slice_of(x));
  });
  build_sine_table();
  frame_counter.store(0);
  std::memset(back_buffer, 0xAA, sizeof back_buffer);
  draw_logo_slices(&logo.image);
  // At t = 0 slice 0 covers columns 41 to 104 from row 3, slice 1 columns 98 to 148 from row 2.
  EXPECT_EQ(back_buffer[5 * 320 + 100], 1);
  EXPECT_EQ(back_buffer[2 * 320 + 100], 2);
  EXPECT_EQ(back_buffer[(3 + 10) * 320 + 41 + 75 - 16], 2);  // slice 1 through the hole
  EXPECT_EQ(back_buffer[(3 + 10) * 320 + 41 + 20 - 16], 0xAA);
  EXPECT_EQ(back_buffer[2 * 320 + 40], 0xAA);
}

}  // namespace
