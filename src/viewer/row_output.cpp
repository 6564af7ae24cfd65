#include "viewer/row_output.h"

#include <cstring>

#include "viewer/row_vectors.h"

namespace {

#if ROW_VECTORS
// From how many bytes of output on the rows stream. With the window system reading the output
// after each picture, plain stores were the faster up to about 11 MB of rows (the rows are
// still in the cache when it reads them) and streaming took half their time from about 15 MB
// on, on a processor with 32 MB of cache shared by all of its cores.
constexpr size_t streaming_from = size_t{12} << 20;

bool streams(size_t width, size_t height) {
  return width * height * sizeof(uint32_t) > streaming_from && row_vectors::available();
}
#else
bool streams(size_t, size_t) { return false; }
#endif

}  // namespace

void RowOutput::size_for(int width, int height) {
  width_ = static_cast<size_t>(width);
  if (streams(width_, static_cast<size_t>(height))) {
    rows_.resize(2 * width_);
  } else {
    rows_.clear();
  }
}

uint32_t* RowOutput::made_at(uint32_t* row, int slot) {
  return rows_.empty() ? row : rows_.data() + static_cast<size_t>(slot) * width_;
}

void RowOutput::put(uint32_t* row, int slot, int count, ptrdiff_t pitch) const {
#if ROW_VECTORS
  if (!rows_.empty()) {
    const uint32_t* made = rows_.data() + static_cast<size_t>(slot) * width_;
    for (int k = 0; k < count; ++k) row_vectors::stream_row(made, row + k * pitch, width_);
    return;
  }
#else
  (void)slot;
#endif
  for (int k = 1; k < count; ++k) std::memcpy(row + k * pitch, row, width_ * sizeof *row);
}

void RowOutput::finish() const {
#if ROW_VECTORS
  if (!rows_.empty() || streams_in_place_) row_vectors::finish_streaming();
#endif
}
