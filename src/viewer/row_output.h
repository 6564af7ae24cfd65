#pragma once
// Where a scaler's output rows are made and how the rows that repeat them are written. Most
// outputs are made in place, and a row that repeats the one above is a copy of it. An output
// far larger than the processor's cache is made in rows of its own and streamed to each of its
// output rows: stores that write whole cache lines without reading them first and without
// pushing the scaler's lines and tables out of the cache. Where the rows that repeat a made
// row are left to whoever shows the output, nothing here reads a row back once it is made,
// and the window system reads it next from another processor: rows made in place are then
// stored past the cache too, which spares reading first what another processor last held. Pure.
#include <cstddef>
#include <cstdint>
#include <vector>

class RowOutput {
 public:
  // For an output of `height` rows of `width` pixels.
  void size_for(int width, int height);
  // Whether the rows that repeat a made row are left (set before each picture's rows).
  void leave_repeats(bool leave) { streams_in_place_ = leave && rows_.empty(); }
  // Whether rows made in place are to be stored past the cache.
  bool streams_in_place() const { return streams_in_place_; }
  // Where to make the row of `slot` (0 or 1: two rows may be made at once) that output row
  // `row`, and the rows below it that repeat it, show.
  uint32_t* made_at(uint32_t* row, int slot);
  // The `count` output rows from `row` on, `pitch` pixels apart, each the row made at
  // made_at(row, slot).
  void put(uint32_t* row, int slot, int count, ptrdiff_t pitch) const;
  // After a picture's last put(): every row streamed is written before anything that follows,
  // so that whoever is handed the output next reads the whole of it.
  void finish() const;

 private:
  size_t width_ = 0;
  std::vector<uint32_t> rows_;  // the two rows made, where the output streams; else none
  bool streams_in_place_ = false;
};
