#include "gfx/blit.h"

#include <algorithm>
#include <cstring>

#include "gfx/back_buffer.h"

namespace {

// Puts picture columns first_column .. first_column + column_count - 1 of every row into
// back_buffer, picture row r at frame row y + r and column first_column at frame column x.
// Only what lies both in the picture and in the frame is touched; each row is one run.
void blit_rows(const Image* image, int32_t x, int32_t y, int32_t first_column,
               int32_t column_count, bool masked) {
  if (!image->pixels || image->width <= 0 || image->height <= 0 || column_count <= 0) return;
  // Source columns [left, right) and rows [top, bottom), clipped to the picture and the frame.
  const int64_t shift = static_cast<int64_t>(x) - first_column;  // frame column of source column 0
  const int64_t left = std::max<int64_t>({first_column, 0, -shift});
  const int64_t right = std::min<int64_t>(
      {static_cast<int64_t>(first_column) + column_count, image->width, int64_t{frame_width} - shift});
  const int64_t top = std::max<int64_t>(0, -static_cast<int64_t>(y));
  const int64_t bottom = std::min<int64_t>(image->height, int64_t{frame_height} - y);
  if (left >= right || top >= bottom) return;

  const uint32_t count = static_cast<uint32_t>(right - left);
  for (int64_t row = top; row < bottom; ++row) {
    uint8_t* destination = back_buffer + (y + row) * int64_t{frame_width} + shift + left;
    const uint8_t* source = image->pixels + row * image->width + left;
    if (masked) {
      copy_masked(destination, source, count);
    } else {
      std::memcpy(destination, source, count);
    }
  }
}

// One block of 16 bytes through local copies, which the compiler loads, compares and selects
// in vector registers: a source byte of 0 keeps the destination's byte.
void mask_block(uint8_t (&to)[16], const uint8_t* destination, const uint8_t* source) {
  uint8_t from[16];
  std::memcpy(from, source, 16);
  std::memcpy(to, destination, 16);
  for (int32_t i = 0; i < 16; ++i) to[i] = from[i] != 0 ? from[i] : to[i];
}

}  // namespace

// Blocks of 16 bytes. The last block ends at the last byte and may take in bytes of the block
// before it; it is worked out first, from the destination as it was, and stored last, so that
// no block reads bytes that the one before it has just stored. A byte done twice is what it
// is done once, as the source is not the destination. Runs shorter than a block go byte by
// byte.
void copy_masked(uint8_t* destination, const uint8_t* source, uint32_t count) {
  if (count < 16) {
    for (uint32_t i = 0; i < count; ++i) {
      if (source[i] != 0) destination[i] = source[i];
    }
    return;
  }
  uint8_t last[16];
  mask_block(last, destination + count - 16, source + count - 16);
  for (uint32_t i = 0; i + 16 < count; i += 16) {
    uint8_t block[16];
    mask_block(block, destination + i, source + i);
    std::memcpy(destination + i, block, 16);
  }
  std::memcpy(destination + count - 16, last, 16);
}

void blend_add(uint8_t* destination, const uint8_t* source, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned sum = static_cast<unsigned>(destination[i]) + source[i];
    destination[i] = static_cast<uint8_t>(std::min(sum, 255u));
  }
}

void blit_opaque(const Image* image, int32_t x, int32_t y) {
  if (image) blit_rows(image, x, y, 0, image->width, false);
}

void blit_masked(const Image* image, int32_t x, int32_t y) {
  if (image) blit_rows(image, x, y, 0, image->width, true);
}

void blit_columns_masked(const Image* image, int32_t x, int32_t y, int32_t first_column,
                         int32_t column_count) {
  if (image) blit_rows(image, x, y, first_column, column_count, true);
}
