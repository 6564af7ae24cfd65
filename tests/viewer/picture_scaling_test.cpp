// The CPU scalers at whole factors across, where each screen pixel is repeated rather than
// looked up per output pixel: every pixel against the screen pixel it must show.
#include "viewer/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "pc/frame_size.h"

namespace {

struct Picture {
  std::array<uint8_t, frame_size> frame;
  std::array<uint32_t, 256> colours;
  Picture() {
    for (int i = 0; i < frame_size; ++i)
      frame[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + i / 320);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint32_t>(i * 0x010305);
  }
  uint32_t at(int x, int y) const {
    return colours[frame[static_cast<size_t>(y * frame_width + x)]];
  }
};

// Output pixels that differ from `expected(x, y)`; the padding past `width` must stay as it was.
template <typename Expected>
int wrong_pixels(const std::vector<uint32_t>& out, int width, int height, int pitch,
                 Expected expected) {
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const uint32_t want = x < width ? expected(x, y) : 0xDEADBEEF;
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
    std::vector<uint32_t> out(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0xDEADBEEF);
    NearestScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                           pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch,
                           [&](int x, int y) {
                             return picture.at(x * frame_width / width,
                                               (2 * y + 1) * frame_height / (2 * height));
                           }),
              0);
    if (height % frame_height) continue;
    std::fill(out.begin(), out.end(), 0xDEADBEEF);
    SharpScaling().scale({picture.frame.data(), &picture.colours}, width, height, out.data(),
                         pitch);
    EXPECT_EQ(wrong_pixels(out, width, height, pitch,
                           [&](int x, int y) {
                             return picture.at(x * frame_width / width, y * frame_height / height);
                           }),
              0);
  }
}

}  // namespace
