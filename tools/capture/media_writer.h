#pragma once
// A video with its music, or the music alone, written with FFmpeg's libraries into a file of
// the given container: H.264 or VP9 (yuv420p for the web, yuv444p for a master), or lossless
// PNG, FFV1 or ZMBV frames, with FLAC, AAC, Opus or PCM.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture_options.h"

struct VideoSpec {
  int width, height;
  AVRational frame_time;  // seconds per frame
  bool lossless;          // the 320x200 picture in `lossless_codec`; else by `quality`
  LosslessCodec lossless_codec;  // PNG, ZMBV: 8-bit palette; FFV1: blue, green, red, 0 bytes
  Quality quality;
  int crf;
  std::string preset;  // x264's speed preset
  int threads;         // the encoder's threads; 0: its own choice
};

// An encoder of its own for one worker thread, for intra-only video (PNG, FFV1): every frame is a
// key frame that depends on nothing before it, so frames encoded on different threads make
// the same packets as one encoder would.
class FrameEncoder {
 public:
  explicit FrameEncoder(AVCodecContext* codec) : codec_(codec) {}
  ~FrameEncoder() { avcodec_free_context(&codec_); }
  FrameEncoder(const FrameEncoder&) = delete;
  FrameEncoder& operator=(const FrameEncoder&) = delete;

  // Encodes `frame` into `packet`; false with `error` set.
  bool encode(AVFrame* frame, AVPacket* packet, std::string* error);

 private:
  AVCodecContext* codec_;
};

class MediaWriter {
 public:
  // Opens `path` (written as it stands) as `container`, with a video stream when `video` is
  // given and a 48 kHz stereo music stream. Null with `error` set when that fails.
  static std::unique_ptr<MediaWriter> open(const std::string& path, Container container,
                                           const VideoSpec* video, std::string* error);
  ~MediaWriter();
  MediaWriter(const MediaWriter&) = delete;
  MediaWriter& operator=(const MediaWriter&) = delete;

  // The pixel format, size and planes that add_video expects.
  AVPixelFormat pixel_format() const;
  // A frame to fill for add_video: allocated once per call site, made writable by the caller.
  AVFrame* new_video_frame() const;

  // True when the video is intra-only: its frames are encoded on the workers with
  // intra_encoder() and handed over with add_video_packet; otherwise they go to add_video.
  bool intra_only() const { return intra_only_; }
  std::unique_ptr<FrameEncoder> intra_encoder(std::string* error) const;

  // Encodes the next video frame (frames are counted from 0 in the order given).
  bool add_video(AVFrame* frame, std::string* error);
  // Writes the packet of the next video frame, made by an intra_encoder().
  bool add_video_packet(AVPacket* packet, std::string* error);
  // Encodes the next `count` stereo samples.
  bool add_audio(const int16_t* samples, int count, std::string* error);
  // Drains the encoders and completes the file.
  bool finish(std::string* error);

 private:
  struct Stream {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    int64_t next_pts = 0;
  };
  MediaWriter() = default;
  bool start(const std::string& path, Container container, const VideoSpec* video,
             std::string* error);
  bool open_video(const VideoSpec& video, Container container, std::string* error);
  bool write(Stream& stream, AVPacket* packet, std::string* error);
  bool describe_video();
  bool open_audio(Container container, std::string* error);
  bool send(Stream& stream, AVFrame* frame, std::string* error);
  bool send_audio_frame(int count, std::string* error);

  AVFormatContext* format_ = nullptr;
  Stream video_, audio_;
  AVFrame* audio_frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<int16_t> pending_;  // samples waiting for a whole encoder frame, interleaved
  int audio_frame_size_ = 0;
  bool intra_only_ = false;
  VideoSpec video_spec_{};
};
