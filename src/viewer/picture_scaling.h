#pragma once
// The 320 x 200 picture enlarged on the CPU: for files, and for the window where the renderer
// runs on the CPU anyway. Pure, no host calls. The picture is its colour indices, row-major,
// and the colours they show (0xRRGGBB, pc/shown_colours.h); `out` holds `height` rows of
// `pitch` 0xRRGGBB pixels, of which the first `width` are written. Given the screen rows that
// changed since the picture last scaled into `out`, only the output rows that show them are.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/picture_change.h"

struct IndexedPicture {
  const uint8_t* frame;  // frame_size colour indices
  const std::array<uint32_t, 256>* colours;  // as shown_colour_table gives them
};

// Nearest neighbour: each window pixel the screen pixel under its centre. At whole factors
// (1600 x 1200 is 5 x 6) every screen pixel is a block of equal size. It keeps its tables from
// one picture to the next of the same size.
class NearestScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch,
             const ChangedRows* changed = nullptr);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint16_t> column_of_;  // the screen column of each output column
  std::vector<uint16_t> row_of_;     // the screen row of each output row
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
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch,
             const ChangedRows* changed = nullptr);

  // Along one axis, for one output pixel: the screen pixels on either side of its centre in
  // the whole-factor stage and the weight (0..256) of the second; 0 where both are one.
  struct Tap {
    int first;
    int second;
    uint32_t weight;
  };

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint16_t> column_of_;  // across: the first screen column of each output column
  std::vector<int> blended_columns_;  // across: the output columns that blend two
  std::vector<Tap> across_;
  std::vector<Tap> down_;
  std::vector<uint32_t> wide_;  // each screen row filtered across
};
