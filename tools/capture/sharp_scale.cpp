/*
 * Resizes in two passes, across and then down. The constructor works out once which source pixels,
 * at which weights, make up each column and row of the letterboxed rectangle. scale() then blends
 * every source row across into row_sums_ and combines those rows for each output row, leaving the
 * sums unrounded until the last step. Each call overwrites row_sums_, so one object cannot serve
 * two calls at once.
 */
#include "sharp_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/frame_size.h"

namespace {

constexpr int source_width = frame_width;
constexpr int source_height = frame_height;
constexpr uint32_t unit_weight = 65536;

}  // namespace

std::vector<SharpScaler::Taps> SharpScaler::taps_for(int source, int length) {
  // Output pixel i covers [i * source, (i + 1) * source) and source pixel j covers
  // [j * length, (j + 1) * length), both in 1/length of a source pixel.
  std::vector<Taps> taps(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    const int64_t from = int64_t{i} * source, to = from + source;
    Taps& t = taps[static_cast<size_t>(i)];
    t.first = static_cast<int>(from / length);
    // `to` is exclusive, hence the - 1: from 320 to 1600, pixel 4 covers [1280, 1600) and must not
    // reach into source pixel 1, which begins at 1600.
    const int last = static_cast<int>((to - 1) / length);
    t.count = last - t.first + 1;
    uint32_t total = 0;
    size_t largest = 0;
    for (int j = t.first; j <= last; ++j) {
      const int64_t overlap = std::min(to, int64_t{j + 1} * length) - std::max(from, int64_t{j} * length);
      t.weights.push_back(static_cast<uint32_t>(overlap * unit_weight / source));
      total += t.weights.back();
      if (t.weights.back() > t.weights[largest]) largest = t.weights.size() - 1;
    }
    // Each weight was rounded down. From 320 to 448, pixel 1 overlaps by 128 and 192, giving 26214
    // and 39321; the missing 1 goes to the larger, so full white stays 255.
    t.weights[largest] += unit_weight - total;  // the weights add up to exactly 1
  }
  return taps;
}

SharpScaler::SharpScaler(int width, int height)
    : width_(width),
      height_(height),
      rect_(letterbox_4_3(width, height)),
      columns_(taps_for(source_width, rect_.width)),
      rows_(taps_for(source_height, rect_.height)),
      row_sums_(static_cast<size_t>(source_height) * static_cast<size_t>(rect_.width) * 3) {}

void SharpScaler::scale(const uint8_t* pixels, const std::array<uint8_t, 768>& palette,
                        uint8_t* out, int stride) {
  const size_t sums_per_row = static_cast<size_t>(rect_.width) * 3;
  for (int y = 0; y < source_height; ++y) {
    const uint8_t* source = pixels + y * source_width;
    uint32_t* sums = row_sums_.data() + static_cast<size_t>(y) * sums_per_row;
    for (const Taps& t : columns_) {
      uint32_t r = 0, g = 0, b = 0;
      for (int j = 0; j < t.count; ++j) {
        const uint8_t* rgb = &palette[size_t{source[t.first + j]} * 3];
        const uint32_t w = t.weights[static_cast<size_t>(j)];
        // At most 255 * 65536, which fits 32 bits because the weights add up to 65536.
        r += rgb[0] * w;
        g += rgb[1] * w;
        b += rgb[2] * w;
      }
      *sums++ = b;
      *sums++ = g;
      *sums++ = r;
    }
  }
  const size_t row_bytes = static_cast<size_t>(width_) * 4;
  const uint8_t* previous = nullptr;  // the last row drawn from one screen row alone
  int previous_source = -1;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = out + static_cast<ptrdiff_t>(y) * stride;
    const int inside = y - rect_.y;
    if (inside < 0 || inside >= rect_.height) {
      std::memset(row, 0, row_bytes);
      continue;
    }
    const Taps& t = rows_[static_cast<size_t>(inside)];
    // At 1200 rows each screen row is drawn once and copied five times, side borders included.
    if (t.count == 1 && t.first == previous_source) {
      std::memcpy(row, previous, row_bytes);  // a block's rows are all alike
      continue;
    }
    std::memset(row, 0, static_cast<size_t>(rect_.x) * 4);
    std::memset(row + static_cast<ptrdiff_t>(rect_.x + rect_.width) * 4, 0,
                static_cast<size_t>(width_ - rect_.x - rect_.width) * 4);
    uint8_t* pixel = row + static_cast<ptrdiff_t>(rect_.x) * 4;
    const uint32_t* first = row_sums_.data() + static_cast<size_t>(t.first) * sums_per_row;
    if (t.count == 1) {
      for (size_t x = 0; x < sums_per_row; x += 3, pixel += 4) {
        for (size_t c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((first[x + c] + 32768) >> 16);
        pixel[3] = 0;
      }
      previous = row;
      previous_source = t.first;
      continue;
    }
    previous_source = -1;
    for (size_t x = 0; x < sums_per_row; x += 3, pixel += 4) {
      for (size_t c = 0; c < 3; ++c) {
        uint64_t sum = 0;
        for (int j = 0; j < t.count; ++j)
          sum += uint64_t{first[static_cast<size_t>(j) * sums_per_row + x + c]} *
                 t.weights[static_cast<size_t>(j)];
        // Both passes weigh out of 65536, so the sum carries 32 fraction bits and needs 64 in all;
        // adding half of 2^32 rounds to nearest.
        pixel[c] = static_cast<uint8_t>((sum + (uint64_t{1} << 31)) >> 32);
      }
      pixel[3] = 0;
    }
  }
}
