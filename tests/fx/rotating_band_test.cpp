#include "fx/rotating_band.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "support/synthetic_picture.h"
#include "gfx/back_buffer.h"

namespace {

constexpr uint8_t untouched = 0xEE;  // never a texel of the tiles below

// The texture coordinates of the band at one tick, as 16.16 numbers: row k of the band, column
// x samples u = u0 + k * row_u + (x + 1) * pixel_u, and likewise v.
struct Mapping {
  int32_t t;
  int32_t u0, v0, pixel_u, pixel_v, row_u, row_v;
};

// The steps are the quotients truncated toward zero. t = 0: p = -126, q = 0, z = 191, steps
// -57758.4 and 61608.96; t = 128: p = 0, q = 126, z = 280, steps 84672 and 90316.8; t = 320:
// p = 89, q = -89, z = 308, steps +-65788.8 and -70174.72, where flooring or rounding any of the
// four divisions changes some texels.
const Mapping mappings[] = {
    {0, 126 * 191 * 256, 0, -57758, 0, 0, 61608},
    {128, 0, 126 * 280 * 256, 0, 84672, 90316, 0},
    {320, -89 * 308 * 256, -89 * 308 * 256, 65788, -65788, -70174, -70174},
};

int32_t texel_index(int32_t coordinate) { return (coordinate >> 16) & 63; }  // floor, then wrap

// Draws the band with a tile whose texel is its column, then with one whose texel is its row.
void draw_with_tiles(int32_t t, int32_t first_row, int32_t end_row, uint8_t* columns,
                     uint8_t* rows) {
  build_sine_table();
  frame_counter.store(t);
  const Picture column_tile(64, 64, [](int32_t x, int32_t) { return x; });
  const Picture row_tile(64, 64, [](int32_t, int32_t y) { return y; });
  for (auto [tile, out] : {std::pair{&column_tile, columns}, std::pair{&row_tile, rows}}) {
    std::memset(back_buffer, untouched, sizeof back_buffer);
    draw_rotating_band(&tile->image, first_row, end_row);
    std::memcpy(out, back_buffer, sizeof back_buffer);
  }
}

// Every pixel of rows 30 to 169 drawn at m.t samples the texel of its coordinates under m.
void expect_band_samples(const Mapping& m) {
  static uint8_t columns[64000], rows[64000];
  SCOPED_TRACE(m.t);
  draw_with_tiles(m.t, 30, 170, columns, rows);
  for (int32_t k = 0; k < 140; ++k) {
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t u = m.u0 + k * m.row_u + (x + 1) * m.pixel_u;
      const int32_t v = m.v0 + k * m.row_v + (x + 1) * m.pixel_v;
      const int32_t at = (30 + k) * 320 + x;
      ASSERT_EQ(columns[at], texel_index(u)) << "row " << 30 + k << " column " << x;
      ASSERT_EQ(rows[at], texel_index(v)) << "row " << 30 + k << " column " << x;
    }
  }
}

TEST(RotatingBand, EveryPixelSamplesTheTruncatedSteps) {
  for (const Mapping& m : mappings) expect_band_samples(m);
}

// The mapping at ticks all over one swing of the zoom (and two turns of the tile), from the
// corner and the four quotients as written out: the texel coordinates of the band's pixels
// take every fractional part, and with it every carry into their whole texels.
TEST(RotatingBand, TicksOfAWholeSwingSampleTheirMappings) {
  build_sine_table();
  for (int32_t t = 0; t < 1024; t += 7) {
    const int32_t p = sine_lookup(2 * t - 256);
    const int32_t q = sine_lookup(2 * t);
    const int32_t z = sine_lookup(t) + 191;
    expect_band_samples({t, -p * z * 256, q * z * 256, 768 * p * z / 320, 768 * q * z / 320,
                         512 * q * z / 200, -512 * p * z / 200});
    if (HasFatalFailure()) return;
  }
}

TEST(RotatingBand, TellingTexelsAtTickZero) {
  static uint8_t columns[64000], rows[64000];
  draw_with_tiles(0, 30, 170, columns, rows);
  // Right to left along a row; the corner itself is never sampled.
  EXPECT_EQ(columns[30 * 320 + 0], 29);
  EXPECT_EQ(columns[30 * 320 + 1], 28);
  EXPECT_EQ(rows[30 * 320], 0);
  // u = 126 * 191 * 256 - 107 * 57758 = -19210 in column 106: texture column 63, not 0.
  EXPECT_EQ(columns[30 * 320 + 106], 63);
  // Texture row 1 first comes two row steps down.
  EXPECT_EQ(rows[31 * 320], 0);
  EXPECT_EQ(rows[32 * 320], 1);
}

TEST(RotatingBand, AtTick128TheTileLiesAQuarterTurned) {
  static uint8_t columns[64000], rows[64000];
  draw_with_tiles(128, 30, 170, columns, rows);
  for (int32_t x = 1; x < 320; ++x) ASSERT_EQ(columns[30 * 320 + x], columns[30 * 320]);
  for (int32_t row = 31; row < 170; ++row) ASSERT_EQ(rows[row * 320], rows[30 * 320]);
}

TEST(RotatingBand, WritesExactlyItsRowsAndAnchorsTheMappingToTheFirst) {
  static uint8_t whole[64000], columns[64000], rows[64000];
  draw_with_tiles(300, 30, 170, whole, rows);
  const struct {
    int32_t first_row, end_row;
  } calls[] = {{50, 60}, {30, 31}, {30, 30}, {120, 100}};
  for (const auto& call : calls) {
    SCOPED_TRACE(testing::Message() << call.first_row << ".." << call.end_row);
    draw_with_tiles(300, call.first_row, call.end_row, columns, rows);
    for (int32_t row = 0; row < 200; ++row) {
      const bool drawn = row >= call.first_row && row < call.end_row;
      for (int32_t x = 0; x < 320; ++x) {
        const uint8_t expected =
            drawn ? whole[(30 + row - call.first_row) * 320 + x] : untouched;
        ASSERT_EQ(columns[row * 320 + x], expected) << "row " << row << " column " << x;
      }
    }
  }
}

}  // namespace
