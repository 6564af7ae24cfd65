#include "viewer/picture_scaling.h"

#include <algorithm>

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

}  // namespace

void NearestScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                           int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(whole_taps(nearest_taps(frame_width, width)));
    row_of_ = nearest_taps(frame_height, height);
    output_.size_for(width, height);
    width_ = width;
    height_ = height;
  }
  written_.clear();
  output_.leave_repeats(leave_repeats_);
  const bool streamed = output_.streams_in_place();
  // Each screen row's output rows at once: the first made, the others repeating it.
  for (int y = 0, below = 0; y < height; y = below) {
    const int r = row_of_[static_cast<size_t>(y)];
    for (below = y + 1; below < height && row_of_[static_cast<size_t>(below)] == r;) ++below;
    if (changed && !(*changed)[static_cast<size_t>(r)]) continue;
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    across_.scale(picture.frame + r * frame_width, *picture.colours, output_.made_at(row, 0),
                  streamed);
    output_.put(row, 0, written_.add_repeating(y, below, leave_repeats_), pitch);
  }
  output_.finish();
}

void scale_nearest(const IndexedPicture& picture, int width, int height, uint32_t* out, int pitch) {
  NearestScaling().scale(picture, width, height, out, pitch);
}

namespace {

// Each screen row's output rows in order, from the taps down, which come in order too.
std::vector<SharpScaling::RowGroup> row_groups(const std::vector<Tap>& down) {
  std::vector<SharpScaling::RowGroup> groups;
  for (int y = 0; y < static_cast<int>(down.size()); ++y) {
    const Tap& t = down[static_cast<size_t>(y)];
    if (groups.empty() || groups.back().screen_row != t.first || groups.back().weight)
      groups.push_back({t.first, y, 0, 0});
    if (t.weight) {
      groups.back().weight = t.weight;
    } else {
      ++groups.back().solid;
    }
  }
  return groups;
}

constexpr size_t no_group = SIZE_MAX;

}  // namespace

const uint32_t* SharpScaling::line_of(const IndexedPicture& picture, int r) {
  const size_t slot = static_cast<size_t>(r % 3);
  uint32_t* line = lines_.data() + slot * across_.line_size();
  if (line_row_[slot] != r) {
    across_.make_line(picture.frame + r * frame_width, *picture.colours, line);
    line_row_[slot] = r;
  }
  return line;
}

const uint32_t* SharpScaling::blend_of(const IndexedPicture& picture, size_t g) {
  const size_t slot = g % 2;
  uint32_t* blend = lines_.data() + (3 + slot) * across_.line_size();
  if (blend_group_[slot] != g) {
    const RowGroup& group = groups_[g];
    blend_lines(line_of(picture, group.screen_row), line_of(picture, group.screen_row + 1), blend,
                across_.line_size(), group.weight);
    blend_group_[slot] = g;
  }
  return blend;
}

// Group by group: its first row and its blended row spread in one pass, then what the next
// group takes made (its line and its blend: the stores that make them are done by the time
// they are read), then the rows that repeat the first written from it.
void SharpScaling::scale(const IndexedPicture& picture, int width, int height, uint32_t* out,
                         int pitch, const ChangedRows* changed) {
  if (width != width_ || height != height_) {
    changed = nullptr;  // the rows of another size are no guide
    across_ = RowPlan(sharp_taps(frame_width, width));
    groups_ = row_groups(sharp_taps(frame_height, height));
    lines_.resize(5 * across_.line_size());
    output_.size_for(width, height);
    width_ = width;
    height_ = height;
  }
  line_row_ = {-1, -1, -1};
  blend_group_ = {no_group, no_group};
  written_.clear();
  output_.leave_repeats(leave_repeats_);
  const bool streamed = output_.streams_in_place();
  const auto redrawn = [changed](int r) { return !changed || (*changed)[static_cast<size_t>(r)]; };
  // Whether a group's solid rows and its blended row are drawn.
  const auto solid_drawn = [&](const RowGroup& group) {
    return group.solid && redrawn(group.screen_row);
  };
  const auto blend_drawn = [&](const RowGroup& group) {
    return group.weight && (redrawn(group.screen_row) || redrawn(group.screen_row + 1));
  };
  for (size_t g = 0; g < groups_.size(); ++g) {
    const RowGroup& group = groups_[g];
    const bool solid = solid_drawn(group), blend = blend_drawn(group);
    if (!solid && !blend) continue;
    uint32_t* top = out + static_cast<size_t>(group.top) * pitch;
    uint32_t* blended_row = top + static_cast<ptrdiff_t>(group.solid) * pitch;
    uint32_t* first = output_.made_at(top, 0);
    uint32_t* blended = output_.made_at(blended_row, 1);
    if (solid && blend) {
      across_.spread_pair(line_of(picture, group.screen_row), blend_of(picture, g), first,
                          blended, streamed);
    } else if (solid) {
      across_.spread(line_of(picture, group.screen_row), first, streamed);
    } else {
      across_.spread(blend_of(picture, g), blended, streamed);
    }
    if (g + 1 < groups_.size()) {
      const RowGroup& next = groups_[g + 1];
      if (solid_drawn(next)) line_of(picture, next.screen_row);
      if (blend_drawn(next)) blend_of(picture, g + 1);
    }
    if (solid) {
      output_.put(top, 0,
                  written_.add_repeating(group.top, group.top + group.solid, leave_repeats_),
                  pitch);
    }
    if (blend) {
      output_.put(blended_row, 1, 1, pitch);
      written_.add(group.top + group.solid);
    }
  }
  output_.finish();
}
