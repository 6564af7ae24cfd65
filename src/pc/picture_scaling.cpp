/*
 * Enlarges an indexed frame to a given size in two ways, both driven by per-axis tables that are
 * rebuilt only when the target size changes. The nearest path repeats colours across and copies
 * whole rows down. The sharp path turns each axis into taps, filters every screen row across into
 * working rows of the target width, then blends pairs of those down into the output. Colours are
 * looked up before blending, because indices cannot be averaged.
 */
#include "pc/picture_scaling.h"

#include <algorithm>
#include <cstring>

#include "pc/frame_size.h"

namespace {

// Along one axis of `size` output pixels from `source` pixels: the source pixel under each
// output pixel's centre.
std::vector<int> nearest_taps(int source, int size) {
  std::vector<int> taps(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    // The centre is (i + 1/2) * source / size, doubled to stay in integers: from 320 to 640, i = 1
    // gives 960 / 1280 = 0 and i = 2 gives 1600 / 1280 = 1.
    taps[static_cast<size_t>(i)] =
        static_cast<int>((2 * int64_t{i} + 1) * source / (2 * int64_t{size}));
  }
  return taps;
}

using Tap = SharpScaling::Tap;

std::vector<Tap> sharp_taps(int source, int size) {
  // Rounded up, so that the stage is never smaller than the output: 320 to 800 gives factor 3 and
  // a stage of 960.
  const int factor = std::max(1, (size + source - 1) / source);
  const int64_t stage = int64_t{source} * factor;
  std::vector<Tap> taps(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    // The output pixel's centre in stage pixels, x 256, less half a stage pixel.
    const int64_t at = std::clamp<int64_t>((2 * i + 1) * stage * 256 / (2 * int64_t{size}) - 128,
                                           0, (stage - 1) * 256);
    // From 320 to 800, i = 2 has at = 640: left 2, right 3, screen pixels 0 and 1, weight 128.
    const int64_t left = at >> 8;
    const int64_t right = std::min(left + 1, stage - 1);
    const int first = static_cast<int>(left / factor);
    const int second = static_cast<int>(right / factor);
    // Two stage pixels inside one screen pixel have the same colour, so weight 0 lets the tap join
    // a run or be copied.
    taps[static_cast<size_t>(i)] = {first, second,
                                    first == second ? 0u : static_cast<uint32_t>(at & 255)};
  }
  return taps;
}

// The taps across as runs: consecutive copies of one screen pixel taken together.
std::vector<SharpScaling::Run> runs_of(const std::vector<Tap>& taps) {
  std::vector<SharpScaling::Run> runs;
  for (const Tap& tap : taps) {
    if (tap.weight) {
      // Count 0 marks a blend and also keeps the next copy from joining it.
      runs.push_back({0, tap});
    } else if (!runs.empty() && runs.back().count && runs.back().tap.first == tap.first) {
      ++runs.back().count;
    } else {
      runs.push_back({1, tap});
    }
  }
  return runs;
}

// (a x (256 - w) + b x w + 128) / 256 in each of the three channels.
uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
  // Red and blue share one word: each channel's sum is at most 255 * 256 + 128 = 65408, so blue
  // never carries into red. The added constants round to nearest.
  const uint32_t red_blue = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w + 0x800080) >> 8;
  const uint32_t green = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w + 0x008000) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

// Blends two rows of `count` pixels, eight at a time where it can: a form compilers vectorise.
void blend_rows(const uint32_t* __restrict a, const uint32_t* __restrict b,
                uint32_t* __restrict out, int count, uint32_t w) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    for (int j = 0; j < 8; ++j) out[x + j] = blend(a[x + j], b[x + j], w);
  }
  for (; x < count; ++x) out[x] = blend(a[x], b[x], w);
}

}  // namespace

void NearestScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                          int pitch) {
  const std::array<uint32_t, 256>& colours = *picture.colours;
  if (width != width_ || height != height_) {
    columns_of_.assign(frame_width, 0);
    // The taps never decrease, so a count per column is enough to write a row from left to right;
    // when shrinking, some counts stay 0.
    for (int column : nearest_taps(frame_width, width)) ++columns_of_[static_cast<size_t>(column)];
    row_of_ = nearest_taps(frame_height, height);
    width_ = width;
    height_ = height;
  }
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    // Output rows from the same screen row are equal, so the one just written is copied.
    if (y > 0 && row_of_[static_cast<size_t>(y)] == row_of_[static_cast<size_t>(y) - 1]) {
      std::memcpy(row, row - pitch, static_cast<size_t>(width) * sizeof *row);
      continue;
    }
    const uint8_t* source = picture.frame + row_of_[static_cast<size_t>(y)] * frame_width;
    uint32_t* pixel = row;
    for (int c = 0; c < frame_width; ++c) {
      const uint32_t colour = colours[source[c]];
      const int count = columns_of_[static_cast<size_t>(c)];
      for (int i = 0; i < count; ++i) pixel[i] = colour;
      pixel += count;
    }
  }
}

void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch) {
  NearestScaling().scale(picture, width, height, out, pitch);
}

void SharpScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                        int pitch) {
  const std::array<uint32_t, 256>& colours = *picture.colours;
  if (width != width_ || height != height_) {
    across_ = runs_of(sharp_taps(frame_width, width));
    down_ = sharp_taps(frame_height, height);
    wide_.resize(static_cast<size_t>(width) * frame_height);
    width_ = width;
    height_ = height;
  }
  for (int r = 0; r < frame_height; ++r) {
    const uint8_t* source = picture.frame + r * frame_width;
    uint32_t* pixel = wide_.data() + static_cast<size_t>(r) * width;
    // The runs' pixels add up to the width, so each screen row fills exactly its own part of
    // wide_.
    for (const Run& run : across_) {
      if (run.count) {
        pixel = std::fill_n(pixel, run.count, colours[source[run.tap.first]]);
      } else {
        *pixel++ = blend(colours[source[run.tap.first]], colours[source[run.tap.second]],
                         run.tap.weight);
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& t = down_[static_cast<size_t>(y)];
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
