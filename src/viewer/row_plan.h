#pragma once
// One screen row across the output, the same plan for every row of one output width. A screen
// row first becomes a line: its colours and, where the output blends two neighbouring screen
// columns, their blend between the two. Each output pixel then takes one place of the line,
// eight neighbouring pixels at a time where the processor can permute a vector. Lines blend
// into lines, so that a blended output row is made from one line as the others are. Pure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Along one axis, for one output pixel: the screen pixels on either side of its centre in
// the whole-factor stage and the weight (0..255) of the second; 0 where both are one.
struct ScalingTap {
  int first;
  int second;
  uint32_t weight;
};

class RowPlan {
 public:
  RowPlan() = default;
  // From each output column's taps: at most one blend between two screen columns.
  explicit RowPlan(const std::vector<ScalingTap>& taps);

  // The pixels of a line.
  size_t line_size() const { return line_size_; }
  // The line of one screen row (frame_width colour indices).
  void make_line(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                 uint32_t* line);
  // The output row that a line shows. With `streamed`, for a row that nothing reads back
  // before another processor reads it, the blocks of a row that starts on a vector's boundary
  // are stored past the cache (RowOutput::finish() orders them).
  void spread(const uint32_t* line, uint32_t* row, bool streamed) const;
  // Two lines' output rows, in one pass where the processor permutes.
  void spread_pair(const uint32_t* line, const uint32_t* other_line, uint32_t* row,
                   uint32_t* other_row, bool streamed) const;
  // The output row of a screen row, through a line of its own where it needs one or where it
  // streams.
  void scale(const uint8_t* source, const std::array<uint32_t, 256>& colours, uint32_t* row,
             bool streamed);

  // `pixels` output pixels from as many places of a line, `first` and on: eight, and sixteen
  // for the wide loops.
  template <size_t pixels>
  struct PixelBlock {
    uint32_t first;
    std::array<uint32_t, pixels> offsets;
  };
  using Block = PixelBlock<8>;
  using WideBlock = PixelBlock<16>;

 private:
  // The colours of a screen row's frame_width indices, by the wide look-up where there are
  // wide loops.
  void colours_of(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                  uint32_t* line) const;

  int width_ = 0;
  bool wide_ = false;  // whether the processor has the wide (AVX-512) loops
  int whole_factor_ = 0;  // where every screen column is that many output columns, no blend
  bool blends_ = false;   // whether the line has a blend after each screen column
  size_t line_size_ = 0;
  std::vector<uint32_t> place_;  // each output pixel's place in the line
  std::vector<Block> blocks_;    // the whole blocks of eight, where the processor permutes
  std::vector<WideBlock> wide_blocks_;  // of sixteen, where it has the wide loops
  // At each boundary between two screen columns, each byte's weight of the right one (0 where
  // nothing blends there); for the AVX2 loops instead, as row_vectors lays them out.
  std::vector<uint16_t> take_;
  std::vector<uint32_t> vector_take_;
  std::vector<uint32_t> colours_;  // the screen row's colours, and one more past them
  std::vector<uint32_t> blended_;  // at each boundary
  std::vector<uint32_t> line_;     // for scale()
};

// out = a blended with b by `weight` (0..255) byte by byte, rounded, over `count` pixels.
void blend_lines(const uint32_t* a, const uint32_t* b, uint32_t* out, size_t count,
                 uint32_t weight);
