#pragma once
// The video's frame in yuv420p or yuv444p (BT.709, limited range) from the demo's frame: in
// yuv420p straight from the colour indices where the picture is exact blocks (BlockYuv), else
// through the window's sharp scaling (VideoPicture) and swscale.
extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "block_yuv.h"
#include "video_picture.h"

struct SwsContext;

class YuvPicture {
 public:
  // With `blocks_where_they_fit` false, every size goes through the scaling and swscale.
  // `format`: AV_PIX_FMT_YUV420P or AV_PIX_FMT_YUV444P.
  YuvPicture(int width, int height, bool blocks_where_they_fit = true,
             AVPixelFormat format = AV_PIX_FMT_YUV420P);
  ~YuvPicture();
  YuvPicture(const YuvPicture&) = delete;
  YuvPicture& operator=(const YuvPicture&) = delete;

  // Draws `frame` (320 x 200 colour indices) through `dac` (768 6-bit levels) into `out`, a
  // writable frame of the size and format; false when swscale cannot be set up.
  bool draw(const uint8_t* frame, const uint8_t* dac, AVFrame* out);

 private:
  int width_, height_;
  std::optional<BlockYuv> blocks_;
  std::unique_ptr<VideoPicture> picture_;
  std::vector<uint32_t> shown_;  // the scaled picture, 0xRRGGBB: blue, green, red, 0 bytes
  SwsContext* convert_ = nullptr;
};
