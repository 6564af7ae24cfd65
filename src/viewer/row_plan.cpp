#include "viewer/row_plan.h"

#include <algorithm>
#include <utility>

#include "pc/frame_size.h"
#include "viewer/row_vectors.h"

// Where the row loops have AVX2 builds of their own (row_vectors), the compiler also builds
// the portable loops over whole rows twice, for AVX2 and the baseline, and the loader chooses
// the processor's own; elsewhere (the browser, the TSan build) everything is built once, for
// the baseline.
#if ROW_VECTORS
#define ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ROW_LOOP
#endif

namespace {

// (x * (256 - take) + y * take + 128) / 256, which lies in 0..65408 before the division, so
// that it comes out exact when worked out modulo 2^16 as x * 256 + 128 + (y - x) * take: one
// product in a 16-bit lane.
inline uint8_t mix(uint8_t x, uint8_t y, uint16_t take) {
  const auto high = static_cast<uint16_t>(x << 8 | 128);
  const auto change = static_cast<uint16_t>((y - x) * take);
  return static_cast<uint8_t>(static_cast<uint16_t>(high + change) >> 8);
}

// z = mix(x, y, take) byte by byte, 32 bytes at a time where it can: a form compilers
// vectorise.
ROW_LOOP void blend_bytes(const uint8_t* __restrict x, const uint8_t* __restrict y,
                          uint8_t* __restrict z, size_t bytes, uint16_t take) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    for (size_t j = i; j < i + 32; ++j) z[j] = mix(x[j], y[j], take);
  }
  for (; i < bytes; ++i) z[i] = mix(x[i], y[i], take);
}

// The same with each byte's own weight, over whole blocks of 32 bytes.
ROW_LOOP void blend_bytes_weighted(const uint8_t* __restrict x, const uint8_t* __restrict y,
                                   uint8_t* __restrict z, const uint16_t* __restrict take,
                                   size_t bytes) {
  for (size_t i = 0; i < bytes; i += 32) {
    for (size_t j = i; j < i + 32; ++j) z[j] = mix(x[j], y[j], take[j]);
  }
}

// One screen row's colours, each looked up once.
ROW_LOOP void look_up(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                      uint32_t* line) {
  for (size_t c = 0; c < frame_width; ++c) line[c] = colours[source[c]];
}

// line = a[0], b[0], a[1], b[1], ...
ROW_LOOP void interleave(const uint32_t* __restrict a, const uint32_t* __restrict b,
                         uint32_t* __restrict line, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    line[2 * i] = a[i];
    line[2 * i + 1] = b[i];
  }
}

// A whole factor across: each screen column's colour taken once and repeated `factor` times,
// the factor known to the compiler so that it writes the repeats as vectors.
template <int factor, typename ColourOf>
[[gnu::always_inline]] inline void repeat_each(const ColourOf& colour_of, uint32_t* row) {
  for (size_t c = 0; c < frame_width; ++c) {
    const uint32_t colour = colour_of(c);
    for (size_t k = 0; k < factor; ++k) row[factor * c + k] = colour;
  }
}

template <int factor>
void repeat_row(const uint8_t* source, const std::array<uint32_t, 256>& colours, uint32_t* row) {
  repeat_each<factor>([&](size_t c) { return colours[source[c]]; }, row);
}

template <int factor>
void repeat_line(const uint32_t* line, uint32_t* row) {
  repeat_each<factor>([line](size_t c) { return line[c]; }, row);
}

using RepeatRow = void (*)(const uint8_t*, const std::array<uint32_t, 256>&, uint32_t*);
using RepeatLine = void (*)(const uint32_t*, uint32_t*);

// The whole factors up to 3840 columns.
constexpr int most_whole_factor = 12;

template <int... less_one>
constexpr auto repeaters(std::integer_sequence<int, less_one...>) {
  return std::pair{std::array<RepeatRow, sizeof...(less_one)>{repeat_row<less_one + 1>...},
                   std::array<RepeatLine, sizeof...(less_one)>{repeat_line<less_one + 1>...}};
}

constexpr auto repeats = repeaters(std::make_integer_sequence<int, most_whole_factor>{});

// Each output pixel from its place, one by one.
ROW_LOOP void spread_by_place(const uint32_t* __restrict line, const uint32_t* __restrict place,
                              uint32_t* __restrict row, size_t count) {
  for (size_t x = 0; x < count; ++x) row[x] = line[place[x]];
}

#if ROW_VECTORS
bool vectors() { return row_vectors::available(); }
bool wide() { return row_vectors::wide_available(); }
#else
bool vectors() { return false; }
bool wide() { return false; }
#endif

// The blocks of n output pixels, where every block's places lie within n of the line; none
// where one does not.
template <size_t n>
std::vector<RowPlan::PixelBlock<n>> blocks_of(const std::vector<uint32_t>& place,
                                              size_t line_size) {
  std::vector<RowPlan::PixelBlock<n>> blocks;
  if (line_size < n) return blocks;
  for (size_t x = 0; x + n <= place.size(); x += n) {
    const auto [low, high] = std::minmax_element(place.begin() + static_cast<ptrdiff_t>(x),
                                                 place.begin() + static_cast<ptrdiff_t>(x + n));
    const uint32_t first = std::min<uint32_t>(*low, static_cast<uint32_t>(line_size - n));
    if (*high - first >= n) return {};
    RowPlan::PixelBlock<n> block{first, {}};
    for (size_t j = 0; j < n; ++j) block.offsets[j] = place[x + j] - first;
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace

// At most one output column blends two screen columns (the stage's pixels are never closer
// than the output's), so that each boundary has one blend, between its two columns in the line.
RowPlan::RowPlan(const std::vector<ScalingTap>& taps)
    : width_(static_cast<int>(taps.size())),
      wide_(wide()),
      colours_(frame_width + 1),
      blended_(frame_width) {
  const bool vector_loops = vectors();
  if (width_ % frame_width == 0 && width_ / frame_width <= most_whole_factor)
    whole_factor_ = width_ / frame_width;
  for (const ScalingTap& tap : taps) blends_ = blends_ || tap.weight;
  line_size_ = blends_ ? 2 * frame_width : frame_width;
  line_.resize(line_size_);
  std::vector<uint32_t> column_take(blends_ && vector_loops ? frame_width : 0);
  if (blends_ && !vector_loops) take_.resize(4 * frame_width);
  place_.reserve(taps.size());
  for (const ScalingTap& tap : taps) {
    const auto column = static_cast<uint32_t>(tap.first);
    if (!blends_) {
      place_.push_back(column);
      continue;
    }
    place_.push_back(2 * column + (tap.weight ? 1 : 0));
    if (!tap.weight) continue;
    if (vector_loops) {
      column_take[column] = tap.weight;
    } else {
      std::fill_n(take_.begin() + 4 * column, 4, static_cast<uint16_t>(tap.weight));
    }
  }
#if ROW_VECTORS
  if (!column_take.empty()) vector_take_ = row_vectors::blend_weights(column_take);
#endif
  // At whole factors too: a line spreads faster by permutes than by the repeats.
  if (vector_loops) blocks_ = blocks_of<8>(place_, line_size_);
  if (vector_loops && wide_) wide_blocks_ = blocks_of<16>(place_, line_size_);
}

// The colours looked up once; the blends at every boundary at once, as whole vectors.
void RowPlan::make_line(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                        uint32_t* line) {
  if (!blends_) {
    colours_of(source, colours, line);
    return;
  }
  colours_of(source, colours, colours_.data());
#if ROW_VECTORS
  if (!vector_take_.empty()) {
    if (wide_) {
      row_vectors::wide_blended_line(colours_.data(), vector_take_.data(), line);
    } else {
      row_vectors::make_blended_line(colours_.data(), vector_take_.data(), line);
    }
    return;
  }
#endif
  const auto* bytes = reinterpret_cast<const uint8_t*>(colours_.data());
  blend_bytes_weighted(bytes, bytes + sizeof(uint32_t), reinterpret_cast<uint8_t*>(blended_.data()),
                       take_.data(), take_.size());
  interleave(colours_.data(), blended_.data(), line, frame_width);
}

void RowPlan::spread(const uint32_t* line, uint32_t* row, bool streamed) const {
  if (whole_factor_ && blocks_.empty()) {
    repeats.second[static_cast<size_t>(whole_factor_) - 1](line, row);
    return;
  }
  size_t done = 0;
#if ROW_VECTORS
  if (!wide_blocks_.empty()) {
    row_vectors::wide_spread_in_blocks(line, wide_blocks_.data(), wide_blocks_.size(), row,
                                      streamed);
    done = 16 * wide_blocks_.size();
  } else if (!blocks_.empty()) {
    row_vectors::spread_in_blocks(line, blocks_.data(), blocks_.size(), row, streamed);
    done = 8 * blocks_.size();
  }
#else
  (void)streamed;
#endif
  spread_by_place(line, place_.data() + done, row + done, place_.size() - done);
}

void RowPlan::spread_pair(const uint32_t* line, const uint32_t* other_line, uint32_t* row,
                          uint32_t* other_row, bool streamed) const {
#if ROW_VECTORS
  size_t done = 0;
  if (!wide_blocks_.empty()) {
    row_vectors::wide_spread_pair_in_blocks(line, other_line, wide_blocks_.data(),
                                            wide_blocks_.size(), row, other_row, streamed);
    done = 16 * wide_blocks_.size();
  } else if (!blocks_.empty()) {
    row_vectors::spread_pair_in_blocks(line, other_line, blocks_.data(), blocks_.size(), row,
                                       other_row, streamed);
    done = 8 * blocks_.size();
  }
  if (done) {
    spread_by_place(line, place_.data() + done, row + done, place_.size() - done);
    spread_by_place(other_line, place_.data() + done, other_row + done, place_.size() - done);
    return;
  }
#endif
  spread(line, row, streamed);
  spread(other_line, other_row, streamed);
}

void RowPlan::colours_of(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                         uint32_t* line) const {
#if ROW_VECTORS
  if (wide_) {
    row_vectors::wide_look_up(source, colours.data(), line);
    return;
  }
#endif
  look_up(source, colours, line);
}

// At whole factors straight from the screen row, its colours looked up as they are repeated;
// but a streamed row through its line, whose blocks are what stream.
void RowPlan::scale(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                    uint32_t* row, bool streamed) {
  if (whole_factor_ && !(streamed && !blocks_.empty())) {
    repeats.first[static_cast<size_t>(whole_factor_) - 1](source, colours, row);
    return;
  }
  make_line(source, colours, line_.data());
  spread(line_.data(), row, streamed);
}

void blend_lines(const uint32_t* a, const uint32_t* b, uint32_t* out, size_t count,
                 uint32_t weight) {
  const auto* x = reinterpret_cast<const uint8_t*>(a);
  const auto* y = reinterpret_cast<const uint8_t*>(b);
  auto* z = reinterpret_cast<uint8_t*>(out);
  const size_t bytes = count * sizeof(uint32_t);
  size_t done = 0;
#if ROW_VECTORS
  if (wide()) {
    row_vectors::wide_blend(x, y, z, bytes / 64, weight);
    done = bytes / 64 * 64;
  }
  if (vectors()) {
    row_vectors::blend(x + done, y + done, z + done, (bytes - done) / 32, weight);
    done += (bytes - done) / 32 * 32;
  }
#endif
  blend_bytes(x + done, y + done, z + done, bytes - done, static_cast<uint16_t>(weight));
}
