// "pisara.dat": a surface in perspective over every map row the plane band can read, smooth
// from pixel to pixel, darker with distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "art/art.h"

namespace {

constexpr int first_read_row = 5;  // the band reads map rows 5 to 174
constexpr int last_read_row = 174;

struct Map {
  std::vector<uint8_t> bytes = make_plane_map();
  int at(int row, int x, int byte) const { return bytes[row * 960 + 3 * x + byte]; }
};

// The distance between two bytes on a circle of 256: coordinates wrap with the texture.
int wrapped_step(int a, int b) {
  const int d = std::abs(a - b) % 256;
  return d < 128 ? d : 256 - d;
}

TEST(PlaneMap, Holds200RowsOf320Entries) { EXPECT_EQ(make_plane_map().size(), 200u * 320 * 3); }

TEST(PlaneMap, NeighbouringEntriesDifferSmoothly) {
  const Map map;
  // The largest step that a byte takes to the next pixel and to the next row; the texture
  // coordinates wrap at 256 with the texture itself, so there is no seam to leave out.
  const struct {
    const char* what;
    int byte;
    int max_step;
  } cases[] = {{"texture column", 0, 32}, {"texture row", 1, 48}, {"brightness", 2, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int across = 0, down = 0;
    for (int row = first_read_row; row <= last_read_row; ++row) {
      for (int x = 0; x < 320; ++x) {
        if (x + 1 < 320) across = std::max(across, wrapped_step(map.at(row, x, c.byte), map.at(row, x + 1, c.byte)));
        if (row < last_read_row) down = std::max(down, wrapped_step(map.at(row, x, c.byte), map.at(row + 1, x, c.byte)));
      }
    }
    EXPECT_LE(across, c.max_step);
    EXPECT_LE(down, c.max_step);
  }
}

TEST(PlaneMap, RecedesUpTheScreenInPerspective) {
  const Map map;
  const auto mean_column_step = [&](int row) {
    long sum = 0;
    for (int x = 0; x + 1 < 320; ++x) sum += wrapped_step(map.at(row, x, 0), map.at(row, x + 1, 0));
    return double(sum) / 319;
  };
  // Farther rows (higher up) cover more texture per pixel...
  EXPECT_GT(mean_column_step(first_read_row), 3 * mean_column_step(last_read_row));
  EXPECT_GT(mean_column_step(last_read_row), 0.25);
  // ...and each row up lies deeper into the texture than the one below it.
  for (int row = first_read_row; row < last_read_row; ++row) {
    const int deeper = (map.at(row, 160, 1) - map.at(row + 1, 160, 1) + 256) % 256;
    EXPECT_LT(deeper, 64) << row;
  }
  EXPECT_NE(map.at(first_read_row, 160, 1), map.at(last_read_row, 160, 1));
}

TEST(PlaneMap, BrightnessFallsWithDistance) {
  const Map map;
  // Rings on the surface make the light waver locally; over bands of 34 rows it grows
  // steadily towards the viewer, from near black to full.
  double previous = -1;
  for (int band = first_read_row; band <= last_read_row; band += 34) {
    long sum = 0;
    for (int row = band; row < band + 34; ++row)
      for (int x = 0; x < 320; ++x) sum += map.at(row, x, 2);
    const double mean = double(sum) / (34 * 320);
    EXPECT_GT(mean, previous + 20) << "rows from " << band;
    previous = mean;
  }
  for (int row = first_read_row; row <= last_read_row; ++row) {
    int brightest = 0;
    for (int x = 0; x < 320; ++x) brightest = std::max(brightest, map.at(row, x, 2));
    EXPECT_GT(brightest, 0) << row;  // every row read shows something
  }
  EXPECT_GE(map.at(last_read_row, 160, 2), 224);
  EXPECT_LE(map.at(first_read_row, 160, 2), 64);
}

}  // namespace
