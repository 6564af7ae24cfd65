#pragma once
// The 320 x 200 picture enlarged on the CPU: for files, and for the window where the renderer
// runs on the CPU anyway. Pure, no host calls. The picture is its colour indices, row-major,
// and the colours they show (0xRRGGBB, pc/shown_colours.h); `out` holds `height` rows of
// `pitch` 0xRRGGBB pixels, of which the first `width` are written. Given the screen rows that
// changed since the picture last scaled into `out`, only the output rows that show them are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/picture_change.h"

struct IndexedPicture {
  const uint8_t* frame;  // frame_size colour indices
  const std::array<uint32_t, 256>* colours;  // as shown_colour_table gives them
};

// One screen row across the output: runs of output columns that each show one screen column,
// and the columns between two runs that blend the two screen columns, at most one at each
// boundary (the stage's pixels are never closer than the output's). It keeps its working row
// of the screen row's colours.
// Along one axis, for one output pixel: the screen pixels on either side of its centre in
// the whole-factor stage and the weight (0..256) of the second; 0 where both are one.
struct ScalingTap {
  int first;
  int second;
  uint32_t weight;
};

class RowPlan {
 public:
  RowPlan() = default;
  // From each output column's taps.
  explicit RowPlan(const std::vector<ScalingTap>& taps);

  void scale(const uint8_t* source, const std::array<uint32_t, 256>& colours, uint32_t* row);

  struct Run {
    int column;
    int start;
    int length;
  };
  struct Blend {
    int x;
    int column;  // with column + 1
  };

 private:
  std::vector<Run> runs_;
  int whole_factor_ = 0;  // where every screen column is that many output columns, no blend
  int block_ = 4;         // the pixels in a block
  size_t wide_runs_ = 0;  // the leading runs that may be written in whole blocks of pixels
  std::vector<Blend> blends_;
  // At each boundary between two screen columns, the bytes' weights of the left one and of the
  // right one (0 and 256 where nothing blends there).
  std::vector<uint16_t> keep_, take_;
  std::vector<uint32_t> line_;     // the screen row's colours, and one more past them
  std::vector<uint32_t> blended_;  // at each boundary, and one more that is never shown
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
  RowPlan across_;
  std::vector<uint16_t> row_of_;  // the screen row of each output row
};

// The same, once.
void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch);

// The window's sharp scaling: enlarged by the smallest whole factors that reach or pass the
// size (nearest neighbour), then to the exact size by bilinear filtering from pixel centres
// with 8-bit weights, across then down, each step rounded. Every screen row and column comes
// out equally thick, with at most one blended row or column between two of them. Each screen
// row is scaled across once, into the first output row that shows it alone; the rows that
// repeat it are copies of that one and the blended rows blend two of them, all within `out`.
// It keeps its tables from one picture to the next of the same size.
class SharpScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch,
             const ChangedRows* changed = nullptr);

  using Tap = ScalingTap;

 private:
  // Screen row r scaled across: its first output row alone, else one of two working rows.
  const uint32_t* scaled_row(const IndexedPicture& picture, int r, uint32_t* out, int pitch);

  int width_ = 0;
  int height_ = 0;
  RowPlan across_;
  std::vector<Tap> down_;
  std::vector<int> alone_at_;  // the first output row that shows each screen row alone, or -1
  std::vector<uint32_t> working_;  // two rows, for screen rows that no output row shows alone
  std::array<int, 2> working_row_{};  // the screen row in each, or -1
};
