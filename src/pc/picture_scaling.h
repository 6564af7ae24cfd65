#pragma once
// The 320 x 200 picture enlarged on the CPU: for files, and for the window where the renderer
// runs on the CPU anyway. Pure, no host calls. The picture is its colour indices, row-major,
// and the colours they show (0xRRGGBB, pc/shown_colours.h); `out` holds `height` rows of
// `pitch` 0xRRGGBB pixels, of which the first `width` are written.
#include <array>
#include <cstdint>
#include <vector>

struct IndexedPicture {
  const uint8_t* frame;  // frame_size colour indices
  const std::array<uint32_t, 256>* colours;  // as shown_colour_table gives them
};

// Nearest neighbour: each window pixel the screen pixel under its centre. At whole factors
// (1600 x 1200 is 5 x 6) every screen pixel is a block of equal size. It keeps its tables from
// one picture to the next of the same size.
class NearestScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<int> columns_of_;  // how many output columns each screen column covers
  std::vector<int> row_of_;      // the screen row of each output row
};

// The same, once.
void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch);

// The window's sharp scaling: enlarged by the smallest whole factors that reach or pass the
// size (nearest neighbour), then to the exact size by bilinear filtering from pixel centres
// with 8-bit weights, across then down, each step rounded. Every screen row and column comes
// out equally thick, with at most one blended row or column between two of them. It keeps
// its tables and its working rows from one picture to the next of the same size.
class SharpScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch);

  // Along one axis: the two stage pixels' screen pixels either side of an output pixel's
  // centre and the weight (0..256) of the second.
  struct Tap {
    int first;
    int second;
    uint32_t weight;
  };
  // A run of output pixels across: `count` copies of screen pixel `first`, or (count 0) one
  // blend of `first` and `second`.
  struct Run {
    int count;
    Tap tap;
  };

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Run> across_;
  std::vector<Tap> down_;
  std::vector<uint32_t> wide_;  // each screen row filtered across
};
