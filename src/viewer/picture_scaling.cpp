#include "viewer/picture_scaling.h"

#include <algorithm>
#include <cstring>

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

std::vector<Tap> whole_taps(const std::vector<uint16_t>& columns) {
  std::vector<Tap> taps;
  for (uint16_t column : columns) taps.push_back({column, column, 0});
  return taps;
}

void copy_row(const uint32_t* from, uint32_t* to, int width) {
  std::memcpy(to, from, static_cast<size_t>(width) * sizeof *to);
}

}  // namespace

void NearestScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                           int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(whole_taps(nearest_taps(frame_width, width)));
    row_of_ = nearest_taps(frame_height, height);
    width_ = width;
    height_ = height;
  }
  written_.clear();
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    const int r = row_of_[static_cast<size_t>(y)];
    if (changed && !(*changed)[static_cast<size_t>(r)]) continue;
    written_.add(y);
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

const uint32_t* SharpScaling::line_of(const IndexedPicture& picture, int r) {
  const size_t slot = static_cast<size_t>(r % 2);
  uint32_t* line = lines_.data() + slot * across_.line_size();
  if (line_row_[slot] != r) {
    across_.make_line(picture.frame + r * frame_width, *picture.colours, line);
    line_row_[slot] = r;
  }
  return line;
}

// The output rows in order: the screen rows they take come in order too, so that the two
// lines at hand are always the ones needed. A screen row's first output row is spread from its
// line after what the next row drawn takes from the screen row below (its line, or the blend
// of the two lines) is made, so that the stores that made them are done when they are read.
void SharpScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                         int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(sharp_taps(frame_width, width));
    down_ = sharp_taps(frame_height, height);
    lines_.resize(3 * across_.line_size());
    width_ = width;
    height_ = height;
  }
  line_row_ = {-1, -1};
  written_.clear();
  const auto redrawn = [changed](int r) { return !changed || (*changed)[static_cast<size_t>(r)]; };
  const auto tap = [this](int y) -> const Tap& { return down_[static_cast<size_t>(y)]; };
  const auto drawn = [&](int y) {
    return redrawn(tap(y).first) || (tap(y).weight && redrawn(tap(y).second));
  };
  const auto repeats = [&](int y) {
    return y > 0 && !tap(y).weight && !tap(y - 1).weight && tap(y - 1).first == tap(y).first;
  };
  uint32_t* blended = lines_.data() + 2 * across_.line_size();
  int blended_for = -1;  // the output row whose blend of lines `blended` holds
  const auto blend_for = [&](int y) {
    blend_lines(line_of(picture, tap(y).first), line_of(picture, tap(y).second), blended,
                across_.line_size(), tap(y).weight);
    blended_for = y;
  };
  for (int y = 0; y < height; ++y) {
    if (!drawn(y)) continue;
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    written_.add(y);
    const Tap& t = tap(y);
    if (t.weight) {
      if (blended_for != y) blend_for(y);
      across_.spread(blended, row);
    } else if (repeats(y)) {
      copy_row(row - pitch, row, width);  // written just before: it shows the same screen row
    } else {
      const uint32_t* line = line_of(picture, t.first);
      int next = y + 1;
      while (next < height && repeats(next)) ++next;
      if (next < height && drawn(next)) {
        const Tap& n = tap(next);
        if (n.weight && n.first == t.first) blend_for(next);
        if (!n.weight && n.first == t.first + 1) line_of(picture, n.first);
      }
      across_.spread(line, row);
    }
  }
}
