#include "art/polygon.h"

namespace {

// Even-odd test of a point in eighths of a pixel against a polygon in quarters.
bool inside(const Polygon& polygon, int64_t sx, int64_t sy) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const int64_t x0 = 2 * polygon[j].x, y0 = 2 * polygon[j].y;
    const int64_t x1 = 2 * polygon[i].x, y1 = 2 * polygon[i].y;
    if ((y0 < sy) == (y1 < sy)) continue;  // the edge does not cross the sample's row
    // Does the edge cross the row to the right of the sample? Compare without dividing.
    const int64_t lhs = (sx - x0) * (y1 - y0);
    const int64_t rhs = (x1 - x0) * (sy - y0);
    if (y1 > y0 ? lhs < rhs : lhs > rhs) in = !in;
  }
  return in;
}

bool inside_any(const std::vector<Polygon>& polygons, int64_t sx, int64_t sy) {
  for (const Polygon& p : polygons)
    if (inside(p, sx, sy)) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> shape_coverage(const Shape& shape, int width, int height) {
  std::vector<uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int count = 0;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          const int64_t sx = 8 * x + 2 * i + 1;
          const int64_t sy = 8 * y + 2 * j + 1;
          if (inside_any(shape.solids, sx, sy) && !inside_any(shape.holes, sx, sy)) ++count;
        }
      }
      coverage[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>(count);
    }
  }
  return coverage;
}
