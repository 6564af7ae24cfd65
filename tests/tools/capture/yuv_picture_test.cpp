// The video's frame in yuv420p: the exact-block path agrees with sharp scaling and swscale.
#include "yuv_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct Frame {
  AVFrame* frame = av_frame_alloc();
  Frame(int width, int height) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    EXPECT_EQ(av_frame_get_buffer(frame, 0), 0);
  }
  ~Frame() { av_frame_free(&frame); }
};

// The index at output pixel (x, y) of a width-wide picture of 5k x 6k blocks.
uint8_t index_at(const std::array<uint8_t, 64000>& frame, int width, int x, int y) {
  const int block = width / 320;
  return frame[static_cast<size_t>(y / (block * 6 / 5) * 320 + x / block)];
}

TEST(YuvPicture, ExactBlocksGiveWhatScalingAndSwscaleGive) {
  // Patches of 4 x 4 screen pixels in every colour, through a DAC of varied levels.
  std::array<uint8_t, 64000> frame;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      frame[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>((7 * (x / 4) + 13 * (y / 4)) % 256);
  std::array<uint8_t, 768> dac;
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);

  for (auto [width, height] : {std::array{1600, 1200}, {3200, 2400}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(BlockYuv::fits(width, height));
    Frame blocks(width, height), scaled(width, height);
    ASSERT_TRUE(YuvPicture(width, height).draw(frame.data(), dac.data(), blocks.frame));
    ASSERT_TRUE(YuvPicture(width, height, false).draw(frame.data(), dac.data(), scaled.frame));
    auto sample = [](const Frame& f, int plane, int x, int y) {
      return static_cast<int>(f.frame->data[plane][y * f.frame->linesize[plane] + x]);
    };
    // Luma everywhere; chroma inside the patches, where both take it from one colour (at the
    // patches' edges the block path averages the 2 x 2 pixels a sample covers, and swscale
    // filters wider).
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_LE(std::abs(sample(blocks, 0, x, y) - sample(scaled, 0, x, y)), 1) << x << "," << y;
    int compared = 0;
    for (int cy = 2; cy < height / 2 - 2; ++cy)
      for (int cx = 2; cx < width / 2 - 2; ++cx) {
        const uint8_t index = index_at(frame, width, 2 * cx, 2 * cy);
        bool uniform = true;
        for (int dy = -4; dy <= 5 && uniform; ++dy)
          for (int dx = -4; dx <= 5 && uniform; ++dx)
            uniform = index_at(frame, width, 2 * cx + dx, 2 * cy + dy) == index;
        if (!uniform) continue;
        ++compared;
        for (int plane : {1, 2})
          ASSERT_LE(std::abs(sample(blocks, plane, cx, cy) - sample(scaled, plane, cx, cy)), 1)
              << "plane " << plane << " at " << cx << "," << cy;
      }
    EXPECT_GT(compared, width * height / 4 / 4);
  }
  for (auto [width, height] : {std::array{1920, 1080}, {320, 240}, {640, 400}, {1604, 1200}})
    EXPECT_FALSE(BlockYuv::fits(width, height)) << width << "x" << height;
}

}  // namespace
