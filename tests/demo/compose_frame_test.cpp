#include "demo/compose_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "support/synthetic_picture.h"
#include "gfx/back_buffer.h"

namespace {

// Every pixel of the rotating band is 100, of the plane band 254; what nothing writes keeps 7.
constexpr uint8_t tile_colour = 100;
constexpr uint8_t plane_colour = 254;
constexpr uint8_t untouched = 7;

struct Scene : testing::Test {
  Picture tile{64, 64, [](int32_t, int32_t) { return tile_colour; }};
  Picture sky{256, 256, [](int32_t, int32_t) { return 255; }};
  std::vector<uint8_t> map = std::vector<uint8_t>(175 * 960, 255);

  ScenePictures pictures{nullptr, nullptr, &tile.image, &sky.image, map.data()};

  void SetUp() override { build_sine_table(); }

  // One frame at tick t over a frame of `untouched`, from the scene's start.
  void start_over_untouched() {
    start_scene();
    std::memset(back_buffer, untouched, sizeof back_buffer);
  }
  void compose_at(int32_t t) {
    start_over_untouched();
    frame_counter.store(t);
    compose_frame(pictures);
  }
};

// What each row holds after the first frame of a run, from the split and the gap.
std::vector<int32_t> expected_rows(int32_t t, int32_t split, int32_t gap_row) {
  std::vector<int32_t> rows(200, untouched);
  for (int32_t r = 30; r < split; ++r) rows[r] = tile_colour;
  for (int32_t r = split + 2; r < 170; r += 2) rows[r] = plane_colour;  // the phase becomes 1
  for (int32_t r = 0; r < 30; ++r) rows[r] = 0;
  for (int32_t r = 170; r < 200; ++r) rows[r] = 0;
  for (int32_t r = gap_row - 2; r <= gap_row + 3; ++r) rows[r] = 0;
  for (int32_t r = 0; r < 200 - t; ++r) rows[r] = 0;  // the reveal
  return rows;
}

TEST_F(Scene, SplitAndGapFollowTheBorder) {
  const struct {
    int32_t t, split, gap_row;
  } cases[] = {
      {0, 170, 176},    {2, 170, 178},   {199, 170, 178}, {200, 170, 178}, {823, 170, 178},
      {830, 170, 172},  {834, 168, 168}, {924, 100, 100}, {1016, 30, 30},  {1436, 30, 22},
      {1858, 32, 32},   {2040, 170, 170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    compose_at(c.t);
    const std::vector<int32_t> rows = expected_rows(c.t, c.split, c.gap_row);
    for (int32_t row = 0; row < 200; ++row)
      for (int32_t x = 0; x < 320; ++x)
        ASSERT_EQ(back_buffer[row * 320 + x], rows[row]) << "row " << row << " column " << x;
  }
}

TEST_F(Scene, TheTwoPhasesOfThePlaneBandMakeAWholeBand) {
  start_over_untouched();
  for (int32_t t : {1200, 1201}) {
    frame_counter.store(t);
    compose_frame(pictures);
  }
  for (int32_t row = 34; row < 170; ++row) ASSERT_EQ(back_buffer[row * 320 + 5], plane_colour);
  // Row 30: the split rests at 30 and the gap in the top strip, so nothing writes it.
  EXPECT_EQ(back_buffer[30 * 320 + 5], untouched);
}

TEST(RevealWipe, BlackensTheRowsAboveTheRisingEdge) {
  const struct {
    int32_t t, black_rows;
  } cases[] = {{0, 200}, {1, 199}, {100, 100}, {199, 1}, {200, 0}, {5000, 0}, {-3, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    std::memset(back_buffer, untouched, sizeof back_buffer);
    reveal_wipe(c.t);
    for (int32_t at = 0; at < 64000; ++at)
      ASSERT_EQ(back_buffer[at], at < c.black_rows * 320 ? 0 : untouched) << "offset " << at;
  }
}

TEST_F(Scene, TextAndLogoLieOverTheGapAndTheStripsAndUnderTheWipe) {
  const Picture font(256, 128, [](int32_t, int32_t) { return 50; });
  const Picture logo(300, 20, [](int32_t, int32_t) { return 60; });
  pictures.font = &font.image;
  pictures.logo = &logo.image;

  compose_at(400);  // the gap at rows 176 to 181, under the glyphs' lower halves
  int32_t text_in_gap = 0, logo_in_strip = 0;
  for (int32_t at = 176 * 320; at < 182 * 320; ++at) text_in_gap += back_buffer[at] == 50;
  for (int32_t at = 0; at < 30 * 320; ++at) logo_in_strip += back_buffer[at] == 60;
  EXPECT_GT(text_in_gap, 0);
  EXPECT_GT(logo_in_strip, 0);

  compose_at(100);  // the logo is under the wipe, the text below it is not
  for (int32_t at = 0; at < 100 * 320; ++at) ASSERT_EQ(back_buffer[at], 0);
  int32_t text_shown = 0;
  for (int32_t at = 155 * 320; at < 186 * 320; ++at) text_shown += back_buffer[at] == 50;
  EXPECT_GT(text_shown, 0);
}

}  // namespace
