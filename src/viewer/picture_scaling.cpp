#include "viewer/picture_scaling.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pc/frame_size.h"

// Where the compiler can build a function twice and the loader choose the processor's own,
// the loops over whole rows are also built for AVX2; elsewhere (the browser, the TSan build)
// they are built once, for the baseline.
#if defined(__x86_64__) && !defined(VANTRE_PORTABLE_SCALING)
#define ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ROW_LOOP
#endif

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

// (x * keep + y * take + 128) / 256 in a 16-bit lane: keep + take is 256, so that 16 bits
// hold the sum.
inline uint8_t mix(uint8_t x, uint8_t y, uint16_t keep, uint16_t take) {
  return static_cast<uint8_t>(static_cast<uint16_t>(x * keep + y * take + 128) >> 8);
}

// z = mix(x, y, keep, take) byte by byte, 32 bytes at a time where it can: a form compilers
// vectorise.
ROW_LOOP void blend_bytes(const uint8_t* __restrict x, const uint8_t* __restrict y,
                          uint8_t* __restrict z, size_t bytes, uint16_t keep, uint16_t take) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    for (size_t j = i; j < i + 32; ++j) z[j] = mix(x[j], y[j], keep, take);
  }
  for (; i < bytes; ++i) z[i] = mix(x[i], y[i], keep, take);
}

// The same with each byte's own weights, over whole blocks of 32 bytes.
ROW_LOOP void blend_bytes_weighted(const uint8_t* __restrict x, const uint8_t* __restrict y,
                                   uint8_t* __restrict z, const uint16_t* __restrict keep,
                                   const uint16_t* __restrict take, size_t bytes) {
  for (size_t i = 0; i < bytes; i += 32) {
    for (size_t j = i; j < i + 32; ++j) z[j] = mix(x[j], y[j], keep[j], take[j]);
  }
}

// The pixels a run writes at a time: a 16-byte vector where no run is longer, else a 32-byte
// one.
int block_for(int longest_run) { return longest_run <= 4 ? 4 : 8; }

std::vector<Tap> whole_taps(const std::vector<uint16_t>& columns) {
  std::vector<Tap> taps;
  for (uint16_t column : columns) taps.push_back({column, column, 0});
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

// One screen row's colours, each looked up once.
ROW_LOOP void look_up(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                      uint32_t* line) {
  for (size_t c = 0; c < frame_width; ++c) line[c] = colours[source[c]];
}

// Each run's colour written a block at a time; inlined into each build of its callers.
template <int block>
[[gnu::always_inline]] inline void fill_runs_in_blocks(const RowPlan::Run* runs, size_t count,
                                                       const uint32_t* line, uint32_t* row) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t colour = line[runs[i].column];
    uint32_t* at = row + runs[i].start;
    for (int k = 0; k < runs[i].length; k += block) {
      for (int j = 0; j < block; ++j) at[k + j] = colour;
    }
  }
}

ROW_LOOP void fill_runs_by_4(const RowPlan::Run* runs, size_t count, const uint32_t* line,
                            uint32_t* row) {
  fill_runs_in_blocks<4>(runs, count, line, row);
}

ROW_LOOP void fill_runs_by_8(const RowPlan::Run* runs, size_t count, const uint32_t* line,
                            uint32_t* row) {
  fill_runs_in_blocks<8>(runs, count, line, row);
}

// Blends two rows of `count` pixels channel by channel, each channel's sum
// at most 255 x 256 + 128, so that 16 bits hold them.
void blend_rows(const uint32_t* a, const uint32_t* b, uint32_t* out, int count, uint32_t w) {
  blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
              reinterpret_cast<uint8_t*>(out), static_cast<size_t>(count) * sizeof(uint32_t),
              static_cast<uint16_t>(256 - w), static_cast<uint16_t>(w));
}

void copy_row(const uint32_t* from, uint32_t* to, int width) {
  std::memcpy(to, from, static_cast<size_t>(width) * sizeof *to);
}

}  // namespace

// The blended columns lie between runs of neighbouring screen columns: the stage's neighbours
// are the same or neighbouring screen columns.
RowPlan::RowPlan(const std::vector<ScalingTap>& taps)
    : keep_(4 * frame_width, 256),
      take_(4 * frame_width, 0),
      line_(frame_width + 1),
      blended_(frame_width) {
  const int width = static_cast<int>(taps.size());
  if (width % frame_width == 0 && width / frame_width <= static_cast<int>(repeat_rows.size()))
    whole_factor_ = width / frame_width;
  for (int x = 0; x < width; ++x) {
    const ScalingTap& tap = taps[static_cast<size_t>(x)];
    if (tap.weight) {
      blends_.push_back({x, tap.first});
      for (size_t byte = 0; byte < 4; ++byte) {
        keep_[4 * static_cast<size_t>(tap.first) + byte] = static_cast<uint16_t>(256 - tap.weight);
        take_[4 * static_cast<size_t>(tap.first) + byte] = static_cast<uint16_t>(tap.weight);
      }
    } else if (!runs_.empty() && runs_.back().column == tap.first &&
               runs_.back().start + runs_.back().length == x) {
      ++runs_.back().length;
    } else {
      runs_.push_back({tap.first, x, 1});
    }
  }
  // A run written in whole blocks writes past its end into columns that later runs and the
  // blends write again; never past the row.
  int longest = 0;
  for (const Run& run : runs_) longest = std::max(longest, run.length);
  block_ = block_for(longest);
  while (wide_runs_ < runs_.size()) {
    const Run& run = runs_[wide_runs_];
    if (run.start + (run.length + block_ - 1) / block_ * block_ > width) break;
    ++wide_runs_;
  }
}

// The row's colours looked up once; the blends at every boundary at once, as whole vectors;
// then the runs, and the blended columns from the boundaries they lie at.
void RowPlan::scale(const uint8_t* source, const std::array<uint32_t, 256>& colours,
                    uint32_t* row) {
  if (whole_factor_) {
    repeat_rows[static_cast<size_t>(whole_factor_) - 1](source, colours, row);
    return;
  }
  look_up(source, colours, line_.data());
  if (!blends_.empty()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(line_.data());
    blend_bytes_weighted(bytes, bytes + sizeof(uint32_t),
                         reinterpret_cast<uint8_t*>(blended_.data()), keep_.data(), take_.data(),
                         keep_.size());
  }
  if (block_ == 4) {
    fill_runs_by_4(runs_.data(), wide_runs_, line_.data(), row);
  } else {
    fill_runs_by_8(runs_.data(), wide_runs_, line_.data(), row);
  }
  for (size_t i = wide_runs_; i < runs_.size(); ++i)
    std::fill_n(row + runs_[i].start, runs_[i].length, line_[static_cast<size_t>(runs_[i].column)]);
  for (const Blend& b : blends_) row[b.x] = blended_[static_cast<size_t>(b.column)];
}

void NearestScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                           int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(whole_taps(nearest_taps(frame_width, width)));
    row_of_ = nearest_taps(frame_height, height);
    width_ = width;
    height_ = height;
  }
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    const int r = row_of_[static_cast<size_t>(y)];
    if (changed && !(*changed)[static_cast<size_t>(r)]) continue;
    if (y > 0 && r == row_of_[static_cast<size_t>(y) - 1]) {
      copy_row(row - pitch, row, width);
      continue;
    }
    across_.scale(picture.frame + r * frame_width, *picture.colours, row);
  }
}

void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch) {
  NearestScaling().scale(picture, width, height, out, pitch);
}

const uint32_t* SharpScaling::scaled_row(const IndexedPicture& picture, int r, uint32_t* out,
                                         int pitch) {
  const int alone = alone_at_[static_cast<size_t>(r)];
  if (alone >= 0) return out + static_cast<size_t>(alone) * pitch;
  // Neighbouring screen rows, which a blended row takes, are in different working rows.
  uint32_t* working = working_.data() + static_cast<size_t>(r % 2) * static_cast<size_t>(width_);
  if (working_row_[static_cast<size_t>(r % 2)] != r) {
    across_.scale(picture.frame + r * frame_width, *picture.colours, working);
    working_row_[static_cast<size_t>(r % 2)] = r;
  }
  return working;
}

// The output rows in order; a blended row whose lower screen row is shown alone further down
// waits until that row is drawn.
void SharpScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                         int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(sharp_taps(frame_width, width));
    down_ = sharp_taps(frame_height, height);
    alone_at_.assign(frame_height, -1);
    for (int y = height - 1; y >= 0; --y) {
      const Tap& t = down_[static_cast<size_t>(y)];
      if (!t.weight) alone_at_[static_cast<size_t>(t.first)] = y;
    }
    working_.resize(2 * static_cast<size_t>(width));
    width_ = width;
    height_ = height;
  }
  working_row_ = {-1, -1};
  const auto redrawn = [changed](int r) { return !changed || (*changed)[static_cast<size_t>(r)]; };
  const auto row_at = [out, pitch](int y) { return out + static_cast<size_t>(y) * pitch; };
  const auto blend_row = [&](int y) {
    const Tap& t = down_[static_cast<size_t>(y)];
    blend_rows(scaled_row(picture, t.first, out, pitch), scaled_row(picture, t.second, out, pitch),
               row_at(y), width, t.weight);
  };
  std::vector<int> waiting;
  for (int y = 0; y < height; ++y) {
    const Tap& t = down_[static_cast<size_t>(y)];
    if (t.weight) {
      if (!redrawn(t.first) && !redrawn(t.second)) continue;
      if (alone_at_[static_cast<size_t>(t.second)] > y) {
        waiting.push_back(y);
      } else {
        blend_row(y);
      }
      continue;
    }
    const int first_alone = alone_at_[static_cast<size_t>(t.first)];
    if (redrawn(t.first)) {
      if (first_alone == y) {
        across_.scale(picture.frame + t.first * frame_width, *picture.colours, row_at(y));
      } else {
        copy_row(row_at(first_alone), row_at(y), width);
      }
    }
    if (first_alone == y) {
      for (int w : waiting) blend_row(w);
      waiting.clear();
    }
  }
}
