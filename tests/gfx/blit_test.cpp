// The byte-run operations and the picture blits into back_buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "gfx/back_buffer.h"
#include "gfx/blit.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(CopyMasked, CopiesAllButZeros) {
  const struct {
    Bytes source;
    uint32_t count;
    Bytes expected;
  } cases[] = {
      {{5, 5, 5, 5}, 0, {1, 1, 1, 1}},
      {{0, 0, 0, 0}, 4, {1, 1, 1, 1}},
      {{0, 5, 0, 7}, 4, {1, 5, 1, 7}},
      {{9, 9, 9, 9}, 3, {9, 9, 9, 1}},
  };
  for (const auto& c : cases) {
    Bytes destination = {1, 1, 1, 1};
    copy_masked(destination.data(), c.source.data(), c.count);
    EXPECT_EQ(destination, c.expected);
  }
}

// Long runs, where the copy works a block of 16 bytes at a time and ends with a block that
// overlaps the one before: every byte value, zeros at every place of a block, counts just below,
// at and just above one and two blocks, and counts that end inside a block.
TEST(CopyMasked, LongRunsMatchTheByteRule) {
  Bytes source(203);
  for (size_t i = 0; i < source.size(); ++i)
    source[i] = (i % 3 == 0 || i % 7 == 2) ? 0 : static_cast<uint8_t>(i * 37 + 1);
  source[40] = 0x80;
  source[41] = 0x7F;
  source[42] = 0xFF;
  for (const uint32_t count : {8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 51u, 64u, 201u}) {
    Bytes destination(source.size(), 0xA5);
    copy_masked(destination.data(), source.data(), count);
    for (size_t i = 0; i < destination.size(); ++i) {
      const uint8_t expected = (i < count && source[i] != 0) ? source[i] : 0xA5;
      ASSERT_EQ(destination[i], expected) << "count " << count << ", byte " << i;
    }
  }
}

TEST(BlendAdd, AddsAndSaturates) {
  Bytes destination = {200, 100, 255, 0, 17, 42};
  const Bytes source = {100, 100, 0, 0, 3, 99};
  blend_add(destination.data(), source.data(), 5);
  EXPECT_EQ(destination, (Bytes{255, 200, 255, 0, 20, 42}));
}

// A picture whose pixel buffer holds exactly width x height bytes, so a read past it is caught.
struct Picture {
  Bytes pixels;
  Image image{};

  Picture(int32_t width, int32_t height, int zero_every) : pixels(width * height) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = (zero_every && i % zero_every == 0) ? 0 : static_cast<uint8_t>(1 + i % 251);
    }
    image.width = width;
    image.height = height;
    image.pixels = pixels.empty() ? nullptr : pixels.data();
  }
};

Bytes patterned_frame() {
  Bytes frame(sizeof back_buffer);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::memcpy(back_buffer, frame.data(), frame.size());
  return frame;
}

Bytes frame_now() { return Bytes(back_buffer, back_buffer + sizeof back_buffer); }

// Pixel by pixel: picture column c of row r lands at (x + c - first, y + r) when c lies in the
// picture and among the columns asked for, and that spot lies in the frame.
Bytes reference(Bytes frame, const Image& image, int64_t x, int64_t y, int64_t first, int64_t count,
                bool masked) {
  for (int64_t r = 0; r < image.height; ++r) {
    for (int64_t c = 0; c < image.width; ++c) {
      const int64_t k = c - first, column = x + k, row = y + r;
      if (k < 0 || k >= count || column < 0 || column >= 320 || row < 0 || row >= 200) continue;
      const uint8_t value = image.pixels[r * image.width + c];
      if (!masked || value != 0) frame[row * 320 + column] = value;
    }
  }
  return frame;
}

TEST(Blit, APictureFillsItsRowsAndNothingBelow) {
  const Picture picture(20, 3, 0);
  const Bytes before = patterned_frame();
  blit_opaque(&picture.image, 300, 5);
  Bytes expected = before;
  for (int r = 0; r < 3; ++r) {
    std::memcpy(&expected[(5 + r) * 320 + 300], &picture.pixels[r * 20], 20);
  }
  EXPECT_EQ(frame_now(), expected);
}

TEST(Blit, AWholeFramePictureReplacesTheFrame) {
  const Picture picture(320, 200, 5);
  patterned_frame();
  blit_opaque(&picture.image, 0, 0);
  EXPECT_EQ(frame_now(), picture.pixels);
}

TEST(Blit, MaskedKeepsTheFrameUnderZeros) {
  const Picture picture(8, 2, 3);
  const Bytes before = patterned_frame();
  blit_masked(&picture.image, 100, 50);
  Bytes expected = before;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 8; ++c) {
      const uint8_t value = picture.pixels[r * 8 + c];
      if (value) expected[(50 + r) * 320 + 100 + c] = value;
    }
  }
  EXPECT_EQ(frame_now(), expected);
}

TEST(Blit, ColumnsComeFromTheirOffsetInEachRow) {
  const Picture picture(320, 4, 0);
  const Bytes before = patterned_frame();
  blit_columns_masked(&picture.image, 10, 20, 16, 64);
  Bytes expected = before;
  for (int r = 0; r < 4; ++r) {
    std::memcpy(&expected[(20 + r) * 320 + 10], &picture.pixels[r * 320 + 16], 64);
  }
  EXPECT_EQ(frame_now(), expected);
}

TEST(Blit, NothingToDrawLeavesTheFrame) {
  const Picture flat(16, 0, 0);
  const Picture picture(16, 8, 0);
  Image no_pixels = picture.image;
  no_pixels.pixels = nullptr;
  const Bytes before = patterned_frame();
  blit_opaque(&flat.image, 0, 0);
  blit_masked(&flat.image, 0, 0);
  blit_columns_masked(&picture.image, 0, 0, 4, 0);
  blit_columns_masked(&picture.image, 0, 0, 4, -3);
  blit_opaque(&no_pixels, 0, 0);
  blit_opaque(nullptr, 0, 0);
  blit_masked(nullptr, 0, 0);
  blit_columns_masked(nullptr, 0, 0, 0, 8);
  EXPECT_EQ(frame_now(), before);
}

// Whatever the position and columns, only what lies in both the picture and the frame is drawn.
TEST(Blit, ClipsToTheFrameAndThePicture) {
  const Picture picture(40, 30, 4);
  const struct {
    int32_t x, y;
  } places[] = {{10, 10},   {-5, 3},    {3, -7},  {300, 10}, {10, 185},         {290, 180},
                {-39, -29}, {-40, 0},   {320, 0}, {0, 200},  {0, -30},          {-1000, 5000},
                {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},  {INT32_MAX, 0}, {0, INT32_MIN}};
  const struct {
    int32_t first, count;
  } spans[] = {{0, 40}, {16, 10}, {-5, 10}, {35, 10}, {-100, 300}, {40, 5},
               {10, -3}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {-1, INT32_MAX}};
  for (const auto& place : places) {
    SCOPED_TRACE("at " + std::to_string(place.x) + ", " + std::to_string(place.y));
    Bytes before = patterned_frame();
    blit_opaque(&picture.image, place.x, place.y);
    EXPECT_EQ(frame_now(), reference(before, picture.image, place.x, place.y, 0, 40, false));
    before = patterned_frame();
    blit_masked(&picture.image, place.x, place.y);
    EXPECT_EQ(frame_now(), reference(before, picture.image, place.x, place.y, 0, 40, true));
    for (const auto& span : spans) {
      SCOPED_TRACE("columns " + std::to_string(span.first) + " + " + std::to_string(span.count));
      before = patterned_frame();
      blit_columns_masked(&picture.image, place.x, place.y, span.first, span.count);
      EXPECT_EQ(frame_now(),
                reference(before, picture.image, place.x, place.y, span.first, span.count, true));
    }
  }
}

}  // namespace
