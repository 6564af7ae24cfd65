#include "viewer/row_plan.h"

#include <algorithm>
#include <utility>

#include "pc/frame_size.h"

// Where the compiler can build a function twice and the loader choose the processor's own,
// the loops over whole rows are also built for AVX2, and the line is spread by AVX2's
// permutes where the processor has them; elsewhere (the browser, the TSan build) everything
// is built once, for the baseline.
#if defined(__x86_64__) && !defined(VANTRE_PORTABLE_SCALING)
#include <immintrin.h>
#define ROW_LOOP __attribute__((target_clones("avx2", "default")))
#define PERMUTED_SPREAD 1
#else
#define ROW_LOOP
#define PERMUTED_SPREAD 0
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

#if PERMUTED_SPREAD
bool permutes() { return __builtin_cpu_supports("avx2"); }

// Eight output pixels at a time: eight neighbouring places of the line loaded at once, then
// permuted into the pixels' order.
__attribute__((target("avx2"))) void spread_in_blocks(const uint32_t* line,
                                                       const RowPlan::Block* blocks,
                                                       size_t count, uint32_t* row) {
  for (size_t b = 0; b < count; ++b) {
    const auto* places = reinterpret_cast<const __m256i*>(line + blocks[b].first);
    const auto* offsets = reinterpret_cast<const __m256i*>(blocks[b].offsets.data());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 8 * b),
                        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(places),
                                                    _mm256_loadu_si256(offsets)));
  }
}
#else
bool permutes() { return false; }

void spread_in_blocks(const uint32_t*, const RowPlan::Block*, size_t, uint32_t*) {}
#endif

// The blocks of eight output pixels, where every block's places lie within eight of the line;
// none where one does not.
std::vector<RowPlan::Block> blocks_of(const std::vector<uint32_t>& place, size_t line_size) {
  std::vector<RowPlan::Block> blocks;
  if (line_size < 8) return blocks;
  for (size_t x = 0; x + 8 <= place.size(); x += 8) {
    const auto [low, high] = std::minmax_element(place.begin() + static_cast<ptrdiff_t>(x),
                                                 place.begin() + static_cast<ptrdiff_t>(x + 8));
    const uint32_t first = std::min<uint32_t>(*low, static_cast<uint32_t>(line_size - 8));
    if (*high - first >= 8) return {};
    RowPlan::Block block{first, {}};
    for (size_t j = 0; j < 8; ++j) block.offsets[j] = place[x + j] - first;
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace

// At most one output column blends two screen columns (the stage's pixels are never closer
// than the output's), so that each boundary has one blend, between its two columns in the line.
RowPlan::RowPlan(const std::vector<ScalingTap>& taps)
    : width_(static_cast<int>(taps.size())),
      take_(4 * frame_width, 0),
      colours_(frame_width + 1),
      blended_(frame_width) {
  if (width_ % frame_width == 0 && width_ / frame_width <= most_whole_factor)
    whole_factor_ = width_ / frame_width;
  for (const ScalingTap& tap : taps) blends_ = blends_ || tap.weight;
  line_size_ = blends_ ? 2 * frame_width : frame_width;
  line_.resize(line_size_);
  place_.reserve(taps.size());
  for (const ScalingTap& tap : taps) {
    const auto column = static_cast<uint32_t>(tap.first);
    if (!blends_) {
      place_.push_back(column);
      continue;
    }
    place_.push_back(2 * column + (tap.weight ? 1 : 0));
    if (tap.weight) std::fill_n(take_.begin() + 4 * column, 4, static_cast<uint16_t>(tap.weight));
  }
  if (!whole_factor_ && permutes()) blocks_ = blocks_of(place_, line_size_);
}

// The colours looked up once; the blends at every boundary at once, as whole vectors.
void RowPlan::make_line(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                        uint32_t* line) {
  if (!blends_) {
    look_up(source, colours, line);
    return;
  }
  look_up(source, colours, colours_.data());
  const auto* bytes = reinterpret_cast<const uint8_t*>(colours_.data());
  blend_bytes_weighted(bytes, bytes + sizeof(uint32_t), reinterpret_cast<uint8_t*>(blended_.data()),
                       take_.data(), take_.size());
  interleave(colours_.data(), blended_.data(), line, frame_width);
}

void RowPlan::spread(const uint32_t* line, uint32_t* row) const {
  if (whole_factor_) {
    repeats.second[static_cast<size_t>(whole_factor_) - 1](line, row);
    return;
  }
  const size_t done = 8 * blocks_.size();
  spread_in_blocks(line, blocks_.data(), blocks_.size(), row);
  spread_by_place(line, place_.data() + done, row + done, place_.size() - done);
}

void RowPlan::scale(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                    uint32_t* row) {
  if (whole_factor_) {
    repeats.first[static_cast<size_t>(whole_factor_) - 1](source, colours, row);
    return;
  }
  make_line(source, colours, line_.data());
  spread(line_.data(), row);
}

void blend_lines(const uint32_t* a, const uint32_t* b, uint32_t* out, size_t count,
                 uint32_t weight) {
  blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
              reinterpret_cast<uint8_t*>(out), count * sizeof(uint32_t),
              static_cast<uint16_t>(weight));
}
