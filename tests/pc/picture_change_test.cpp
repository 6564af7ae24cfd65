// Which rows of a new picture the window must draw again.
#include "pc/picture_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Take {
  bool changed;
  bool whole;
  std::vector<int> rows;  // the rows marked
};

Take take(ShownPicture& shown, const std::vector<uint8_t>& frame, const std::vector<uint8_t>& dac) {
  ChangedRows rows{};
  Take result{};
  result.changed = shown.take(frame.data(), dac.data(), rows, result.whole);
  for (int r = 0; r < frame_height; ++r) {
    if (rows[r]) result.rows.push_back(r);
  }
  return result;
}

TEST(ShownPicture, MarksTheRowsThatChangedAndAllAfterANewPaletteOrInvalidation) {
  ShownPicture shown;
  std::vector<uint8_t> frame(frame_size, 0), dac(768, 0);
  const Take first = take(shown, frame, dac);  // nothing shown yet: the whole picture
  EXPECT_TRUE(first.changed && first.whole);
  EXPECT_EQ(first.rows.size(), size_t{frame_height});

  const Take same = take(shown, frame, dac);
  EXPECT_FALSE(same.changed);

  frame[5 * frame_width + 319] = 1;  // the last pixel of row 5
  frame[199 * frame_width] = 1;      // the first of the last row
  const Take two_rows = take(shown, frame, dac);
  EXPECT_TRUE(two_rows.changed);
  EXPECT_FALSE(two_rows.whole);
  EXPECT_EQ(two_rows.rows, (std::vector<int>{5, 199}));

  dac[767] = 63;  // the last component of the DAC
  const Take new_palette = take(shown, frame, dac);
  EXPECT_TRUE(new_palette.changed && new_palette.whole);
  EXPECT_EQ(new_palette.rows.size(), size_t{frame_height});

  shown.invalidate();
  const Take invalidated = take(shown, frame, dac);
  EXPECT_TRUE(invalidated.changed && invalidated.whole);
  EXPECT_FALSE(take(shown, frame, dac).changed);
}

}  // namespace
