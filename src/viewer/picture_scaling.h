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
#include "viewer/row_output.h"
#include "viewer/row_plan.h"

struct IndexedPicture {
  const uint8_t* frame;  // frame_size colour indices
  const std::array<uint32_t, 256>* colours;  // as shown_colour_table gives them
};

// The output rows a scaling wrote, [top, bottom).
struct RowBand {
  int top;
  int bottom;
};

// Output rows left unwritten that repeat the row above them: the rows of [top, bottom) are
// each what row top - 1 is.
using RepeatedRows = RowBand;

// The bands of rows written, in order, each row added after the one before it; and where the
// scaling leaves repeats, the rows it left.
class WrittenRows {
 public:
  void clear() {
    bands_.clear();
    repeats_.clear();
  }
  void add(int top, int bottom) {
    if (!bands_.empty() && bands_.back().bottom == top) {
      bands_.back().bottom = bottom;
    } else {
      bands_.push_back({top, bottom});
    }
  }
  void add(int y) { add(y, y + 1); }
  // Rows [top, bottom) that show row top; with `leave_repeats`, only row top is written.
  // Returns the rows to write from top on.
  int add_repeating(int top, int bottom, bool leave_repeats) {
    if (!leave_repeats || bottom - top < 2) {
      add(top, bottom);
      return bottom - top;
    }
    add(top);
    repeats_.push_back({top + 1, bottom});
    return 1;
  }
  const std::vector<RowBand>& bands() const { return bands_; }
  const std::vector<RepeatedRows>& repeats() const { return repeats_; }

 private:
  std::vector<RowBand> bands_;
  std::vector<RepeatedRows> repeats_;
};

// Nearest neighbour: each window pixel the screen pixel under its centre. At whole factors
// (1600 x 1200 is 5 x 6) every screen pixel is a block of equal size. It keeps its tables from
// one picture to the next of the same size.
class NearestScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch,
             const ChangedRows* changed = nullptr);
  // The rows the last scale() wrote.
  const std::vector<RowBand>& written() const { return written_.bands(); }
  // With `leave`, an output row that repeats the one above it is not written but listed in
  // repeats(), for whoever shows the output to copy (off by default: every row is written).
  void leave_repeats(bool leave) { leave_repeats_ = leave; }
  // The rows the last scale() left.
  const std::vector<RepeatedRows>& repeats() const { return written_.repeats(); }

 private:
  int width_ = 0;
  int height_ = 0;
  bool leave_repeats_ = false;
  RowPlan across_;
  std::vector<uint16_t> row_of_;  // the screen row of each output row
  RowOutput output_;
  WrittenRows written_;
};

// The same, once.
void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch);

// The window's sharp scaling: enlarged by the smallest whole factors that reach or pass the
// size (nearest neighbour), then to the exact size by bilinear filtering from pixel centres
// with 8-bit weights, across then down, each step rounded. Every screen row and column comes
// out equally thick, with at most one blended row or column between two of them. Each screen
// row's line is made once; the first output row that shows the screen row alone is spread
// from it and the rows that repeat it are written from that one, and a blended row is spread
// from the blend of two lines, in the same pass as the first row above it. It keeps its tables
// from one picture to the next of the same size.
class SharpScaling {
 public:
  void scale(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch,
             const ChangedRows* changed = nullptr);
  // The rows the last scale() wrote.
  const std::vector<RowBand>& written() const { return written_.bands(); }
  // As NearestScaling's: the solid rows after the first of each screen row left, and listed.
  void leave_repeats(bool leave) { leave_repeats_ = leave; }
  const std::vector<RepeatedRows>& repeats() const { return written_.repeats(); }

  using Tap = ScalingTap;

  // The output rows that show one screen row alone, `solid` of them from `top` (maybe none),
  // and the row after them when it blends the screen row with the next by `weight` (0: none).
  struct RowGroup {
    int screen_row;
    int top;
    int solid;
    uint32_t weight;
  };

 private:
  // Screen row r's line, made once per picture.
  const uint32_t* line_of(const IndexedPicture& picture, int r);
  // The blend of the two lines that group g's blended row shows, made once per picture.
  const uint32_t* blend_of(const IndexedPicture& picture, size_t g);

  int width_ = 0;
  int height_ = 0;
  bool leave_repeats_ = false;
  RowPlan across_;
  std::vector<RowGroup> groups_;
  // Three lines (those of the screen row being drawn and of the two below it, which the next
  // group takes) and two blends (this group's and the next one's).
  std::vector<uint32_t> lines_;
  std::array<int, 3> line_row_{};     // the screen row in each, or -1
  std::array<size_t, 2> blend_group_{};  // the group whose blend each holds, or none
  RowOutput output_;
  WrittenRows written_;
};
