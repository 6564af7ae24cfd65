#include "viewer/picture_scaling.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pc/frame_size.h"

namespace {

// Along one axis of `size` output pixels from `source` pixels: the source pixel under each
// output pixel's centre.
std::vector<uint16_t> nearest_taps(int source, int size) {
  std::vector<uint16_t> taps(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    taps[static_cast<size_t>(i)] =
        static_cast<uint16_t>((2 * int64_t{i} + 1) * source / (2 * int64_t{size}));
  }
  return taps;
}

using Tap = SharpScaling::Tap;

std::vector<Tap> sharp_taps(int source, int size) {
  const int factor = std::max(1, (size + source - 1) / source);
  const int64_t stage = int64_t{source} * factor;
  std::vector<Tap> taps(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    // The output pixel's centre in stage pixels, x 256, less half a stage pixel.
    const int64_t at = std::clamp<int64_t>((2 * i + 1) * stage * 256 / (2 * int64_t{size}) - 128,
                                           0, (stage - 1) * 256);
    const int64_t left = at >> 8;
    const int64_t right = std::min(left + 1, stage - 1);
    const int first = static_cast<int>(left / factor);
    const int second = static_cast<int>(right / factor);
    taps[static_cast<size_t>(i)] = {first, second,
                                    first == second ? 0u : static_cast<uint32_t>(at & 255)};
  }
  return taps;
}

// A whole factor across: each screen pixel looked up once and repeated `factor` times, the
// factor known to the compiler so that it writes the repeats as vectors.
template <int factor>
void repeat_row(const uint8_t* source, const std::array<uint32_t, 256>& colours, uint32_t* row) {
  for (size_t c = 0; c < frame_width; ++c) {
    const uint32_t colour = colours[source[c]];
    for (size_t k = 0; k < factor; ++k) row[factor * c + k] = colour;
  }
}

using RepeatRow = void (*)(const uint8_t*, const std::array<uint32_t, 256>&, uint32_t*);

template <int... less_one>
constexpr std::array<RepeatRow, sizeof...(less_one)> repeaters(
    std::integer_sequence<int, less_one...>) {
  return {repeat_row<less_one + 1>...};
}

// The whole factors up to 3840 columns.
constexpr auto repeat_rows = repeaters(std::make_integer_sequence<int, 12>{});

// One screen row's colours at the output columns' screen columns.
void expand_row(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                const std::vector<uint16_t>& column_of, uint32_t* row) {
  const size_t width = column_of.size();
  const size_t factor = width / frame_width;
  if (width % frame_width == 0 && factor <= repeat_rows.size()) {
    repeat_rows[factor - 1](source, colours, row);
    return;
  }
  for (size_t x = 0; x < width; ++x) row[x] = colours[source[column_of[x]]];
}

// (a x (256 - w) + b x w + 128) / 256 in each of the three channels.
uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t red_blue = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w + 0x800080) >> 8;
  const uint32_t green = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w + 0x008000) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

// z = (x * keep + y * take + 128) / 256 byte by byte, in 16-bit lanes, 32 bytes at a time
// where it can: a form compilers vectorise.
void blend_bytes(const uint8_t* __restrict x, const uint8_t* __restrict y, uint8_t* __restrict z,
                 size_t bytes, uint16_t keep, uint16_t take) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    for (size_t j = i; j < i + 32; ++j) {
      z[j] = static_cast<uint8_t>(static_cast<uint16_t>(x[j] * keep + y[j] * take + 128) >> 8);
    }
  }
  for (; i < bytes; ++i) {
    z[i] = static_cast<uint8_t>(static_cast<uint16_t>(x[i] * keep + y[i] * take + 128) >> 8);
  }
}

// Blends two rows of `count` pixels channel by channel: the sums of blend(), each channel's
// at most 255 x 256 + 128, so that 16 bits hold them.
void blend_rows(const uint32_t* a, const uint32_t* b, uint32_t* out, int count, uint32_t w) {
  blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
              reinterpret_cast<uint8_t*>(out), static_cast<size_t>(count) * sizeof(uint32_t),
              static_cast<uint16_t>(256 - w), static_cast<uint16_t>(w));
}

}  // namespace

void NearestScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                           int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    column_of_ = nearest_taps(frame_width, width);
    row_of_ = nearest_taps(frame_height, height);
    width_ = width;
    height_ = height;
  }
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    if (changed && !(*changed)[row_of_[static_cast<size_t>(y)]]) continue;
    if (y > 0 && row_of_[static_cast<size_t>(y)] == row_of_[static_cast<size_t>(y) - 1]) {
      std::memcpy(row, row - pitch, static_cast<size_t>(width) * sizeof *row);
      continue;
    }
    expand_row(picture.frame + row_of_[static_cast<size_t>(y)] * frame_width, *picture.colours,
               column_of_, row);
  }
}

void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch) {
  NearestScaling().scale(picture, width, height, out, pitch);
}

void SharpScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                         int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = sharp_taps(frame_width, width);
    down_ = sharp_taps(frame_height, height);
    column_of_.clear();
    blended_columns_.clear();
    for (int x = 0; x < width; ++x) {
      const Tap& tap = across_[static_cast<size_t>(x)];
      column_of_.push_back(static_cast<uint16_t>(tap.first));
      if (tap.weight) blended_columns_.push_back(x);
    }
    wide_.resize(static_cast<size_t>(width) * frame_height);
    width_ = width;
    height_ = height;
  }
  const std::array<uint32_t, 256>& colours = *picture.colours;
  const auto redrawn = [changed](int r) { return !changed || (*changed)[static_cast<size_t>(r)]; };
  for (int r = 0; r < frame_height; ++r) {
    if (!redrawn(r)) continue;
    const uint8_t* source = picture.frame + r * frame_width;
    uint32_t* row = wide_.data() + static_cast<size_t>(r) * width;
    expand_row(source, colours, column_of_, row);
    for (int x : blended_columns_) {
      const Tap& t = across_[static_cast<size_t>(x)];
      row[x] = blend(colours[source[t.first]], colours[source[t.second]], t.weight);
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& t = down_[static_cast<size_t>(y)];
    if (!redrawn(t.first) && !redrawn(t.second)) continue;
    const uint32_t* upper = wide_.data() + static_cast<size_t>(t.first) * width;
    const uint32_t* lower = wide_.data() + static_cast<size_t>(t.second) * width;
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    if (t.weight == 0) {
      std::memcpy(row, upper, static_cast<size_t>(width) * sizeof *row);
      continue;
    }
    blend_rows(upper, lower, row, width, t.weight);
  }
}
