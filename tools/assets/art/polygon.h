#pragma once
// Anti-aliased coverage of shapes made of polygons, in exact integer arithmetic.
#include <cstdint>
#include <vector>

// A vertex in quarter pixels: (4, 0) is the left edge of the picture's column 1.
struct Point {
  int32_t x;
  int32_t y;
};
using Polygon = std::vector<Point>;

// A shape: the union of its solids less the union of its holes.
struct Shape {
  std::vector<Polygon> solids;
  std::vector<Polygon> holes;
};

// Fills a width x height grid, row by row, with each pixel's coverage by the shape: how many
// of its 4 x 4 sample points lie inside, 0 to 16. The sample points sit at odd eighths of a
// pixel and the vertices at quarters, so no sample lies on an edge.
std::vector<uint8_t> shape_coverage(const Shape& shape, int width, int height);
