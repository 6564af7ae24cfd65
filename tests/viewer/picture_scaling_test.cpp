// The CPU scalers: at whole factors every pixel against the screen pixel it must show; at every
// size, sharp scaling against a reference that computes each output pixel on its own, whole and
// after a change of some rows.
#include "viewer/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "pc/frame_size.h"

namespace {

struct Picture {
  std::array<uint8_t, frame_size> frame;
  std::array<uint32_t, 256> colours;
  Picture() {
    for (int i = 0; i < frame_size; ++i)
      frame[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + i / 320);
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = static_cast<uint32_t>(i * 0x010305) & 0xFFFFFF;  // 0xRRGGBB
  }
  uint32_t at(int x, int y) const {
    return colours[frame[static_cast<size_t>(y * frame_width + x)]];
  }
};

// What the scalers must leave alone: the padding past each row's width.
constexpr uint32_t unwritten = 0xDEADBEEF;

// `height` rows of `pitch` output pixels, none written yet.
std::vector<uint32_t> blank_output(int pitch, int height) {
  return std::vector<uint32_t>(static_cast<size_t>(pitch) * static_cast<size_t>(height), unwritten);
}

// Output pixels that differ from `expected(x, y)`; the padding past `width` must stay as it was.
template <typename Expected>
int wrong_pixels(const std::vector<uint32_t>& out, int width, int height, int pitch,
                 const Expected& expected) {
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const uint32_t want = x < width ? expected(x, y) : unwritten;
      if (out[static_cast<size_t>(y * pitch + x)] != want && ++wrong <= 3) {
        ADD_FAILURE() << width << "x" << height << " at " << x << "," << y;
      }
    }
  }
  return wrong;
}

TEST(PictureScaling, WholeFactorsAcrossShowTheScreenPixelUnderEachOutputPixel) {
  const Picture picture;
  // Nearest at whole factors across, whole or not down; sharp where both are whole.
  const struct {
    int width, height;
  } sizes[] = {{320, 200}, {640, 480}, {960, 600}, {1600, 1200}, {2880, 2160}, {3840, 2400}};
  for (const auto& [width, height] : sizes) {
    const int pitch = width + 5;
    std::vector<uint32_t> out = blank_output(pitch, height);
    NearestScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                           pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch,
                           [&](int x, int y) {
                             return picture.at(x * frame_width / width,
                                               (2 * y + 1) * frame_height / (2 * height));
                           }),
              0);
    if (height % frame_height) continue;
    out = blank_output(pitch, height);
    SharpScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                         pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch,
                           [&](int x, int y) {
                             return picture.at(x * frame_width / width, y * frame_height / height);
                           }),
              0);
  }
}

// Sharp scaling's definition, one output pixel at a time: the whole-factor stage, then the
// output pixel's centre in it, less half a stage pixel, as 8-bit fixed point between the two
// stage pixels around it; across, rounded, then down, rounded.
struct Tap {
  int first, second, weight;
};

Tap reference_tap(int source, int size, int i) {
  const int factor = std::max(1, (size + source - 1) / source);
  const int64_t stage = int64_t{source} * factor;
  const int64_t at = std::clamp<int64_t>((2 * i + 1) * stage * 256 / (2 * int64_t{size}) - 128, 0,
                                         (stage - 1) * 256);
  const int64_t left = at >> 8, right = std::min(left + 1, stage - 1);
  return {int(left / factor), int(right / factor), int(at & 255)};
}

uint32_t reference_blend(uint32_t a, uint32_t b, int w) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const uint32_t x = a >> shift & 255, y = b >> shift & 255;
    out |= ((x * (256 - w) + y * w + 128) >> 8) << shift;
  }
  return out;
}

// The reference picture at one size.
class ReferenceSharp {
 public:
  ReferenceSharp(const Picture& picture, int width, int height) : picture_(picture) {
    for (int x = 0; x < width; ++x) across_.push_back(reference_tap(frame_width, width, x));
    for (int y = 0; y < height; ++y) down_.push_back(reference_tap(frame_height, height, y));
  }
  uint32_t operator()(int x, int y) const {
    const Tap& across = across_[static_cast<size_t>(x)];
    const Tap& down = down_[static_cast<size_t>(y)];
    const auto wide = [&](int r) {
      return reference_blend(picture_.at(across.first, r), picture_.at(across.second, r),
                             across.weight);
    };
    return reference_blend(wide(down.first), wide(down.second), down.weight);
  }

 private:
  const Picture& picture_;
  std::vector<Tap> across_, down_;
};

// Widths and heights below, at and between the whole factors, odd ones, and the window's and
// full screens' sizes.
constexpr struct {
  int width, height;
} sharp_sizes[] = {{1, 1},      {7, 3},       {250, 150},   {320, 200},   {321, 201},
                   {333, 250},  {479, 399},   {640, 480},   {641, 481},   {960, 720},
                   {1000, 750}, {1024, 768},  {1440, 1080}, {1600, 1200}, {1920, 1080},
                   {2560, 1440}, {2880, 2160}, {3840, 2160}, {4000, 2500}};

TEST(PictureScaling, SharpMatchesTheReferenceAtEverySize) {
  const Picture picture;
  for (const auto& [width, height] : sharp_sizes) {
    const int pitch = width + 3;
    std::vector<uint32_t> out = blank_output(pitch, height);
    SharpScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                         pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch, ReferenceSharp(picture, width, height)), 0);
  }
}

// Nearest neighbour's definition: the screen pixel under each output pixel's centre.
class ReferenceNearest {
 public:
  ReferenceNearest(const Picture& picture, int width, int height)
      : picture_(picture), width_(width), height_(height) {}
  uint32_t operator()(int x, int y) const {
    return picture_.at((2 * x + 1) * frame_width / (2 * width_),
                       (2 * y + 1) * frame_height / (2 * height_));
  }

 private:
  const Picture& picture_;
  int width_, height_;
};

TEST(PictureScaling, NearestShowsTheScreenPixelUnderEachPixelCentreAtEverySize) {
  const Picture picture;
  for (const auto& [width, height] : sharp_sizes) {
    const int pitch = width + 3;
    std::vector<uint32_t> out = blank_output(pitch, height);
    NearestScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                           pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch, ReferenceNearest(picture, width, height)), 0);
  }
}

// `before` with some rows changed, the first and the last among them, and those marked in
// `changed`.
Picture some_rows_changed(const Picture& before, ChangedRows& changed) {
  Picture after = before;
  for (int r : {0, 1, 57, 58, 100, 143, 198, 199}) {
    changed[static_cast<size_t>(r)] = true;
    for (int x = 0; x < frame_width; ++x)
      after.frame[static_cast<size_t>(r * frame_width + x)] = static_cast<uint8_t>(x * 3 + r);
  }
  return after;
}

// After one picture, a second of which only some rows differ, with those rows named: at every
// size the output is the second picture's in full, and the rows the change cannot reach are
// untouched.
template <typename Scaling, typename Reference>
void expect_redrawn_exactly() {
  const Picture before;
  ChangedRows changed{};
  const Picture after = some_rows_changed(before, changed);
  for (const auto& [width, height] : sharp_sizes) {
    const int pitch = width + 3;
    std::vector<uint32_t> out = blank_output(pitch, height);
    Scaling scaling;
    scaling.scale({before.frame.data(), &before.colours}, width, height, out.data(), pitch);
    scaling.scale({after.frame.data(), &after.colours}, width, height, out.data(), pitch, &changed);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch, Reference(after, width, height)), 0);
  }
}

TEST(PictureScaling, SharpRedrawsExactlyTheChangedRows) {
  expect_redrawn_exactly<SharpScaling, ReferenceSharp>();
}

TEST(PictureScaling, NearestRedrawsExactlyTheChangedRows) {
  expect_redrawn_exactly<NearestScaling, ReferenceNearest>();
}

// The output rows that show a changed screen row, as bands of rows in order.
template <typename ShowsChanged>
std::vector<std::pair<int, int>> bands_showing(int height, const ShowsChanged& shows_changed) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < height; ++y) {
    if (!shows_changed(y)) continue;
    if (!bands.empty() && bands.back().second == y) {
      ++bands.back().second;
    } else {
      bands.emplace_back(y, y + 1);
    }
  }
  return bands;
}

template <typename Scaling>
std::vector<std::pair<int, int>> written_after(Scaling& scaling, const Picture& picture, int width,
                                               int height, const ChangedRows* changed) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  const IndexedPicture indexed{picture.frame.data(), &picture.colours};
  scaling.scale(indexed, width, height, out.data(), width);
  scaling.scale(indexed, width, height, out.data(), width, changed);
  std::vector<std::pair<int, int>> bands;
  for (const RowBand& band : scaling.written()) bands.emplace_back(band.top, band.bottom);
  return bands;
}

// What each scaler says it wrote: every row of a whole picture in one band, and after a change
// exactly the rows that show a changed screen row (a blended row shows two).
TEST(PictureScaling, EachScalerNamesTheRowsItWrote) {
  const Picture picture;
  ChangedRows changed{};
  for (int r : {0, 57, 58, 120, 199}) changed[static_cast<size_t>(r)] = true;
  const auto is_changed = [&](int r) { return changed[static_cast<size_t>(r)]; };
  for (const auto& [width, height] : sharp_sizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const std::vector<std::pair<int, int>> whole{{0, height}};
    SharpScaling sharp;
    EXPECT_EQ(written_after(sharp, picture, width, height, nullptr), whole);
    EXPECT_EQ(written_after(sharp, picture, width, height, &changed),
              bands_showing(height, [&](int y) {
                const Tap t = reference_tap(frame_height, height, y);
                return is_changed(t.first) || (t.weight && is_changed(t.second));
              }));
    NearestScaling nearest;
    EXPECT_EQ(written_after(nearest, picture, width, height, nullptr), whole);
    EXPECT_EQ(written_after(nearest, picture, width, height, &changed),
              bands_showing(height, [&](int y) {
                return is_changed((2 * y + 1) * frame_height / (2 * height));
              }));
  }
}

// A scaler that leaves repeats against one that writes every row, a whole picture and then a
// change of some rows, as the window shows them: what a pass does not write keeps what was
// shown (here marked, to tell it from what is written), and each left band is then filled with
// copies of the row above it. The rows written must be the full scaler's, the rows left
// untouched, and the output after the copies the full scaler's whole output. The leaving
// scaler writes into rows `pitch` apart from a 64-byte boundary on, as the window's are, so that
// where the pitch keeps every row on one it stores its rows past the cache.
template <typename Scaling>
void expect_left_repeats_to_fill_in(int width, int height, int pitch) {
  const Picture before;
  ChangedRows changed{};
  const Picture after = some_rows_changed(before, changed);
  const auto row_at = [&](std::vector<uint32_t>& out, int y) {
    return out.begin() + static_cast<ptrdiff_t>(y) * pitch;
  };
  constexpr uint32_t mark = 0xFF000000;  // no output pixel has a top byte
  Scaling full, leaving;
  leaving.leave_repeats(true);
  std::vector<uint32_t> expected = blank_output(pitch, height);
  std::vector<uint32_t> shown = blank_output(pitch, height);
  for (const auto& [picture, change] :
       {std::pair{&before, static_cast<const ChangedRows*>(nullptr)}, {&after, &changed}}) {
    const IndexedPicture indexed{picture->frame.data(), &picture->colours};
    full.scale(indexed, width, height, expected.data(), pitch, change);
    std::vector<uint32_t> out = shown;
    for (int y = 0; y < height; ++y)
      std::for_each(row_at(out, y), row_at(out, y) + width, [&](uint32_t& p) { p ^= mark; });
    std::vector<uint32_t> window(out.size() + 16);
    const auto misplaced = reinterpret_cast<uintptr_t>(window.data()) % 64 / sizeof(uint32_t);
    uint32_t* rows = window.data() + (16 - misplaced) % 16;
    std::copy(out.begin(), out.end(), rows);
    leaving.scale(indexed, width, height, rows, pitch, change);
    std::copy(rows, rows + out.size(), out.begin());
    std::vector<bool> written(static_cast<size_t>(height), false);
    for (const RowBand& band : leaving.written())
      std::fill(written.begin() + band.top, written.begin() + band.bottom, true);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      const bool as_shown_marked = std::equal(row_at(out, y), row_at(out, y) + width,
                                              row_at(shown, y), [&](uint32_t o, uint32_t s) {
                                                return o == (s ^ mark);
                                              });
      const bool as_expected = std::equal(row_at(out, y), row_at(out, y) + pitch,
                                          row_at(expected, y));
      if (!(written[static_cast<size_t>(y)] ? as_expected : as_shown_marked) && ++wrong <= 3)
        ADD_FAILURE() << "row " << y << (written[static_cast<size_t>(y)] ? " written" : " left");
      if (!written[static_cast<size_t>(y)])
        std::copy(row_at(shown, y), row_at(shown, y) + width, row_at(out, y));
    }
    for (const RepeatedRows& left : leaving.repeats()) {
      EXPECT_TRUE(left.top > 0 && written[static_cast<size_t>(left.top) - 1]) << left.top;
      for (int y = left.top; y < left.bottom; ++y)
        std::copy(row_at(out, y - 1), row_at(out, y - 1) + width, row_at(out, y));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(out == expected);
    EXPECT_TRUE(height < 2 * frame_height || !leaving.repeats().empty());
    shown = out;
  }
}

TEST(PictureScaling, RowsLeftToRepeatTheRowAboveAreNamedAndNeverWritten) {
  for (const auto& [width, height] : sharp_sizes) {
    for (const int pitch : {width + 3, (width + 31) / 16 * 16}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " pitch " << pitch);
      expect_left_repeats_to_fill_in<SharpScaling>(width, height, pitch);
      expect_left_repeats_to_fill_in<NearestScaling>(width, height, pitch);
    }
  }
}

}  // namespace
