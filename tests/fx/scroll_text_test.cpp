#include "fx/scroll_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

#include "fx/sine_table.h"
#include "support/synthetic_picture.h"
#include "gfx/back_buffer.h"

namespace {

constexpr uint8_t untouched = 0;

// A 256 x 256 font whose cell for code c has pixel (column j, row r) = glyph(c, j, r).
Picture font_of(const std::function<uint8_t(int32_t, int32_t, int32_t)>& glyph) {
  return Picture(256, 256, [&](int32_t x, int32_t y) {
    return glyph(y / 16 * 16 + x / 16, x % 16, y % 16);
  });
}

TEST(ScrollText, HasTheFormOfALoopingScroller) {
  const std::string_view text(scroll_text);
  EXPECT_EQ(static_cast<size_t>(scroll_length), text.size());
  EXPECT_EQ(text.substr(0, 34).find_first_not_of(' '), 33u);
  EXPECT_TRUE(text.ends_with("   - scroller loops - "));
  for (char c : text) EXPECT_TRUE(c >= 32 && c <= 121) << +c;
}

TEST(DrawGlyph, ClipsColumnsAtTheFrameEdges) {
  const Picture font = font_of([](int32_t, int32_t j, int32_t) { return 1 + j; });
  const struct {
    int32_t x;
    int32_t first_screen_column, first_glyph_column, columns;
  } cases[] = {
      {-17, 0, 0, 0}, {-16, 0, 0, 0},  {-15, 0, 15, 1},   {-1, 0, 1, 15},   {0, 0, 0, 16},
      {150, 150, 0, 16}, {304, 304, 0, 16}, {305, 305, 0, 15}, {319, 319, 0, 1}, {320, 0, 0, 0},
      {321, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    std::memset(back_buffer, untouched, sizeof back_buffer);
    draw_glyph(&font.image, c.x, 100, 65);
    for (int32_t row = 0; row < 200; ++row) {
      for (int32_t column = 0; column < 320; ++column) {
        const int32_t j = column - c.first_screen_column;
        const bool drawn = row >= 100 && row < 116 && j >= 0 && j < c.columns;
        ASSERT_EQ(back_buffer[row * 320 + column], drawn ? 1 + c.first_glyph_column + j : untouched)
            << "row " << row << " column " << column;
      }
    }
  }
}

TEST(DrawGlyph, ClipsRowsAtTheFrameEdges) {
  const Picture font = font_of([](int32_t, int32_t, int32_t r) { return 1 + r; });
  const struct {
    int32_t y;
    int32_t first_screen_row, first_glyph_row, rows;
  } cases[] = {
      {-16, 0, 0, 0}, {-4, 0, 4, 12}, {0, 0, 0, 16}, {184, 184, 0, 16}, {190, 190, 0, 10},
      {199, 199, 0, 1}, {200, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y);
    std::memset(back_buffer, untouched, sizeof back_buffer);
    draw_glyph(&font.image, 40, c.y, 65);
    for (int32_t row = 0; row < 200; ++row) {
      const int32_t r = row - c.first_screen_row;
      const bool drawn = r >= 0 && r < c.rows;
      for (int32_t column = 0; column < 320; ++column) {
        const bool inside = drawn && column >= 40 && column < 56;
        ASSERT_EQ(back_buffer[row * 320 + column], inside ? 1 + c.first_glyph_row + r : untouched)
            << "row " << row << " column " << column;
      }
    }
  }
}

TEST(DrawGlyph, TakesTheCellOfItsCodeAndLeavesColourZero) {
  // Each cell is its code's index, with a hole at column 3, row 5.
  const Picture font = font_of([](int32_t code, int32_t j, int32_t r) -> uint8_t {
    return j == 3 && r == 5 ? 0 : static_cast<uint8_t>(code);
  });
  for (int32_t code : {65, 32, 255, 1}) {
    std::memset(back_buffer, 0xAA, sizeof back_buffer);
    draw_glyph(&font.image, 10, 20, static_cast<uint8_t>(code));
    for (int32_t r = 0; r < 16; ++r)
      for (int32_t j = 0; j < 16; ++j)
        ASSERT_EQ(back_buffer[(20 + r) * 320 + 10 + j], j == 3 && r == 5 ? 0xAA : code)
            << "code " << code << " glyph column " << j << " row " << r;
  }
}

TEST(DrawGlyph, LeavesOutCellRowsBeyondTheFont) {
  // A font of the 128 rows the scroller needs: the cells of codes 128 to 255 do not exist.
  const Picture font(256, 128, [](int32_t, int32_t) { return 9; });
  std::memset(back_buffer, 0, sizeof back_buffer);
  draw_glyph(&font.image, 10, 20, 255);
  draw_glyph(&font.image, 40, 20, 127);
  for (int32_t at = 0; at < 64000; ++at) {
    const int32_t row = at / 320, column = at % 320;
    const bool inside = row >= 20 && row < 36 && column >= 40 && column < 56;
    ASSERT_EQ(back_buffer[at], inside ? 9 : 0) << "row " << row << " column " << column;
  }
}

// A font whose every cell has two marks on its top row: its code in glyph columns 0 and 15.
// A glyph drawn at (x, y) thus shows its code at (x, y) and at (x + 15, y).
struct Scroller : testing::Test {
  Picture font = font_of([](int32_t code, int32_t j, int32_t r) -> uint8_t {
    return r == 0 && (j == 0 || j == 15) ? static_cast<uint8_t>(code) : 0;
  });

  void SetUp() override { build_sine_table(); }
  const uint8_t* draw(int32_t t) {
    std::memset(back_buffer, untouched, sizeof back_buffer);
    draw_scroll_text(&font.image, t);
    return back_buffer;
  }
};

TEST_F(Scroller, GlyphsSitOnTheWaveAtTheirColumns) {
  // t = 0: columns -16, -2, 12, ..., glyph 0 invisible; the blanks of the text's start.
  const uint8_t* frame = draw(0);
  const int32_t rows[] = {157, 162, 167, 170, 170, 166};
  for (int32_t i = 1; i < 6; ++i) {
    const int32_t x = 14 * i - 16;
    if (x >= 0) {
      EXPECT_EQ(frame[rows[i] * 320 + x], ' ') << "glyph " << i;
    }
    EXPECT_EQ(frame[rows[i] * 320 + x + 15], ' ') << "glyph " << i;
  }
  EXPECT_EQ(frame[157 * 320 + 0], untouched);  // glyph 0's last column would be at -1

  // Wave rows fixed to the screen columns: reach each column with the sub-glyph offset.
  const struct {
    int32_t x, row;
  } wave[] = {{0, 162}, {16, 168}, {32, 170}, {48, 168}, {64, 162}, {80, 157}, {96, 155}};
  for (const auto& w : wave) {
    const int32_t t = (14 - (w.x + 16) % 14) % 14;
    EXPECT_EQ(draw(t)[w.row * 320 + w.x], ' ') << "column " << w.x;
  }
}

TEST_F(Scroller, TheTextScrollsOnePixelPerTickAndLoops) {
  std::vector<uint8_t> first(64000), again(64000);
  std::memcpy(first.data(), draw(0), 64000);
  std::memcpy(again.data(), draw(14 * scroll_length), 64000);
  EXPECT_EQ(first, again);

  // t = 13: the columns are -29, -15, -1, 13, ...: glyph 1 shows only its last column.
  const uint8_t* frame = draw(13);
  int32_t marks_in_column_0 = 0;
  for (int32_t row = 155; row < 171; ++row) marks_in_column_0 += frame[row * 320] != untouched;
  EXPECT_EQ(marks_in_column_0, 1);

  // The text's first character after the 33 blanks shows at t = 127 as one column at 319.
  const auto code = static_cast<uint8_t>(scroll_text[33]);
  auto shows_first_character = [&](const uint8_t* f) {
    for (int32_t at = 0; at < 64000; ++at)
      if (f[at] == code) return at;
    return -1;
  };
  EXPECT_EQ(shows_first_character(draw(126)), -1);
  EXPECT_EQ(shows_first_character(draw(127)), 163 * 320 + 319);

  // A whole character on: glyph i at t + 14 shows what glyph i + 1 showed at t, in place.
  for (int32_t t : {14 * 40, 14 * 40 + 5}) {
    std::memcpy(first.data(), draw(t), 64000);
    const uint8_t* later = draw(t + 14);
    const int32_t first_character = t / 14;
    for (int32_t i = 1; i < 24; ++i) {
      const int32_t x = 14 * i - 16 - t % 14;
      const int32_t row = 155 + ((sine_table[(8 * x) & 1023] + 127) >> 4);
      if (x < 0) continue;
      EXPECT_EQ(first[row * 320 + x], scroll_text[first_character + i]) << "glyph " << i;
      EXPECT_EQ(later[row * 320 + x], scroll_text[first_character + i + 1]) << "glyph " << i;
    }
  }
}

}  // namespace
