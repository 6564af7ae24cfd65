/*
 * Picks one of two routes at construction and keeps to it: either blocks_ is set, or picture_ and
 * shown_ are, with convert_ to turn shown_ into YUV. On the second route draw() scales the frame
 * first and converts it after.
 */
#include "yuv_picture.h"

extern "C" {
#include <libswscale/swscale.h>
}

YuvPicture::YuvPicture(int width, int height, bool blocks_where_they_fit, AVPixelFormat format)
    : width_(width), height_(height) {
  if (blocks_where_they_fit && format == AV_PIX_FMT_YUV420P && BlockYuv::fits(width, height)) {
    blocks_.emplace(width, height);
    return;
  }
  picture_ = std::make_unique<VideoPicture>(width, height);
  shown_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  convert_ = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, format,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
  // Full-range RGB in, BT.709 limited-range YUV out, as the stream is tagged.
  if (convert_)
    sws_setColorspaceDetails(convert_, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
}

// On the block route convert_ is still null, which sws_freeContext accepts.
YuvPicture::~YuvPicture() { sws_freeContext(convert_); }

bool YuvPicture::draw(const uint8_t* frame, const uint8_t* dac, AVFrame* out) {
  if (blocks_) {
    blocks_->draw(frame, dac, out->data, out->linesize);
    return true;
  }
  if (!convert_) return false;
  picture_->draw(frame, dac, shown_.data(), width_);
  // On a little-endian machine a 0xRRGGBB word lies in memory in the byte order that BGR0 names.
  const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(shown_.data())};
  const int strides[1] = {width_ * 4};
  sws_scale(convert_, planes, strides, 0, height_, out->data, out->linesize);
  return true;
}
