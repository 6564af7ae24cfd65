#include "media_writer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

#include "timeline.h"

namespace {

std::string av_message(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool failed(std::string* error, const std::string& what, int code) {
  *error = what + ": " + av_message(code);
  return false;
}

const char* format_name(Container container) {
  switch (container) {
    case Container::mkv: return "matroska";
    case Container::mp4: return "mp4";
    case Container::webm: return "webm";
    case Container::avi: return "avi";
    case Container::wav: return "wav";
    case Container::flac: return "flac";
  }
  return nullptr;
}

const char* audio_encoder(Container container) {
  switch (container) {
    case Container::mkv: return "flac";
    case Container::mp4: return "aac";
    case Container::webm: return "libopus";
    case Container::avi: return "pcm_s16le";
    case Container::wav: return "pcm_s16le";
    case Container::flac: return "flac";
  }
  return nullptr;
}

// Signed 16-bit interleaved where the encoder takes it, else 32-bit float planes (AAC).
AVSampleFormat sample_format(const AVCodec* codec) {
  for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_S16) return AV_SAMPLE_FMT_S16;
  return AV_SAMPLE_FMT_FLTP;
}

// With a buffer of one second, no stretch of the video passes 10 Mbit/s with its music.
constexpr int64_t web_max_bit_rate = 7'000'000;

bool slow_preset(const std::string& preset) {
  return preset == "slow" || preset == "slower" || preset == "veryslow" || preset == "placebo";
}

}  // namespace

std::unique_ptr<MediaWriter> MediaWriter::open(const std::string& path, Container container,
                                               const VideoSpec* video, std::string* error) {
  std::unique_ptr<MediaWriter> writer(new MediaWriter());
  return writer->start(path, container, video, error) ? std::move(writer) : nullptr;
}

bool MediaWriter::start(const std::string& path, Container container, const VideoSpec* video,
                        std::string* error) {
  int code = avformat_alloc_output_context2(&format_, nullptr, format_name(container), path.c_str());
  if (code < 0) return failed(error, "cannot set up the container", code);
  format_->flags |= AVFMT_FLAG_BITEXACT;  // the same bytes from the same frames
  packet_ = av_packet_alloc();
  if (!packet_) return *error = "out of memory", false;
  if (video && !open_video(*video, container, error)) return false;
  if (!open_audio(container, error)) return false;
  code = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) return failed(error, "cannot open the file", code);
  AVDictionary* options = nullptr;
  // An MP4 for the web starts with its index, so that it plays while it loads.
  if (container == Container::mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  // Matroska's element checksums cost a core's share at the lossless video's rate.
  if (container == Container::mkv || container == Container::webm)
    av_dict_set(&options, "write_crc32", "0", 0);
  // Past 4 GiB a RIFF header cannot hold the sizes: the file becomes RF64 there.
  if (container == Container::wav) av_dict_set(&options, "rf64", "auto", 0);
  code = avformat_write_header(format_, &options);
  av_dict_free(&options);
  if (code < 0) return failed(error, "cannot write the header", code);
  return true;
}

namespace {

const char* lossless_encoder(LosslessCodec codec) {
  switch (codec) {
    case LosslessCodec::png: return "png";
    case LosslessCodec::ffv1: return "ffv1";
    case LosslessCodec::zmbv: return "zmbv";
  }
  return nullptr;
}

// The lossless encoder of the 320x200 picture. PNG and ZMBV take the colour indices with the
// palette, as the DAC shows it; FFV1 (version 1, every frame a key frame: no shared header,
// nothing carried between frames) takes the colours. ZMBV codes each frame against the one
// before, with a key frame every 300, as DOSBox writes it.
AVCodecContext* open_lossless(const VideoSpec& video, std::string* error) {
  const char* name = lossless_encoder(video.lossless_codec);
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) return *error = std::string("this FFmpeg has no ") + name + " encoder", nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return *error = "out of memory", nullptr;
  c->width = video.width;
  c->height = video.height;
  c->time_base = video.frame_time;
  c->framerate = av_inv_q(video.frame_time);
  c->sample_aspect_ratio = {5, 6};  // 320x200 shown as 4:3
  c->thread_count = 1;
  AVDictionary* options = nullptr;
  if (video.lossless_codec == LosslessCodec::ffv1) {
    c->pix_fmt = AV_PIX_FMT_BGR0;
    c->gop_size = 1;
    av_dict_set(&options, "level", "1", 0);
  } else {
    c->pix_fmt = AV_PIX_FMT_PAL8;
    c->gop_size = video.lossless_codec == LosslessCodec::zmbv ? 300 : 1;
    c->keyint_min = c->gop_size;
    // zlib at level 4: half the time of its default 9, for 2% more bytes.
    if (video.lossless_codec == LosslessCodec::zmbv) c->compression_level = 4;
  }
  const int code = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (code < 0) {
    failed(error, std::string("cannot start the ") + name + " encoder", code);
    avcodec_free_context(&c);
  }
  return c;
}

}  // namespace

bool FrameEncoder::encode(AVFrame* frame, AVPacket* packet, std::string* error) {
  int code = avcodec_send_frame(codec_, frame);
  if (code >= 0) code = avcodec_receive_packet(codec_, packet);
  if (code < 0) return failed(error, "the encoder failed", code);
  return true;
}

std::unique_ptr<FrameEncoder> MediaWriter::intra_encoder(std::string* error) const {
  AVCodecContext* c = open_lossless(video_spec_, error);
  return c ? std::make_unique<FrameEncoder>(c) : nullptr;
}

bool MediaWriter::open_video(const VideoSpec& video, Container container, std::string* error) {
  video_spec_ = video;
  video_.stream = avformat_new_stream(format_, nullptr);
  if (!video_.stream) return *error = "out of memory", false;
  if (video.lossless) {
    intra_only_ = video.lossless_codec != LosslessCodec::zmbv;
    video_.codec = open_lossless(video, error);
    if (!video_.codec) return false;
    return describe_video();
  }
  const char* name = container == Container::webm ? "libvpx-vp9" : "libx264";
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) return *error = std::string("this FFmpeg has no ") + name + " encoder", false;
  video_.codec = avcodec_alloc_context3(codec);
  if (!video_.codec) return *error = "out of memory", false;
  AVCodecContext* c = video_.codec;
  c->width = video.width;
  c->height = video.height;
  c->time_base = video.frame_time;
  c->framerate = av_inv_q(video.frame_time);
  c->sample_aspect_ratio = {1, 1};
  c->thread_count = video.threads;
  // sRGB pictures as BT.709 limited-range YUV, as the frames are converted: chroma at half the
  // size for the web, whole for a master, as sites ask of pixel art's uploads.
  const bool master = video.quality == Quality::master;
  c->pix_fmt = master ? AV_PIX_FMT_YUV444P : AV_PIX_FMT_YUV420P;
  c->color_range = AVCOL_RANGE_MPEG;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_IEC61966_2_1;
  c->gop_size = 700;  // a key frame at least every 10 s at the VGA's rate
  AVDictionary* options = nullptr;
  av_dict_set_int(&options, "crf", video.crf, 0);
  // For the web the constant quality is held under a rate pages and sites take as it is.
  if (!master) {
    c->rc_max_rate = web_max_bit_rate;
    c->rc_buffer_size = web_max_bit_rate;
  }
  if (container == Container::webm) {
    c->bit_rate = master ? 0 : web_max_bit_rate;  // constant quality alone, or under the cap
    // VP9's fastest settings: its good-quality modes run at a tenth of real time here.
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "row-mt", "1", 0);
  } else {
    av_dict_set(&options, "preset", video.preset.c_str(), 0);
    // The presets up to medium choose B-frames adaptively in x264's lookahead, a serial step
    // that leaves the frame threads idle at 1600x1200 (about a third of the time). A fixed
    // pattern of B-frames, scene cuts still found, encodes as well at the same crf.
    if (!slow_preset(video.preset)) av_dict_set(&options, "x264-params", "b-adapt=0", 0);
  }
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int code = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (code < 0) return failed(error, std::string("cannot start the ") + name + " encoder", code);
  return describe_video();
}

bool MediaWriter::describe_video() {
  AVCodecContext* c = video_.codec;
  video_.stream->time_base = c->time_base;
  video_.stream->avg_frame_rate = c->framerate;
  video_.stream->r_frame_rate = c->framerate;
  video_.stream->sample_aspect_ratio = c->sample_aspect_ratio;
  return avcodec_parameters_from_context(video_.stream->codecpar, c) >= 0;
}

bool MediaWriter::open_audio(Container container, std::string* error) {
  const char* name = audio_encoder(container);
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) return *error = std::string("this FFmpeg has no ") + name + " encoder", false;
  audio_.codec = avcodec_alloc_context3(codec);
  audio_.stream = avformat_new_stream(format_, nullptr);
  audio_frame_ = av_frame_alloc();
  if (!audio_.codec || !audio_.stream || !audio_frame_) return *error = "out of memory", false;
  AVCodecContext* c = audio_.codec;
  c->sample_rate = sample_rate;
  c->sample_fmt = sample_format(codec);
  const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&c->ch_layout, &stereo);
  c->time_base = {1, sample_rate};
  if (container == Container::mp4) c->bit_rate = 192000;
  if (container == Container::webm) c->bit_rate = 160000;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int code = avcodec_open2(c, codec, nullptr);
  if (code < 0) return failed(error, std::string("cannot start the ") + name + " encoder", code);
  audio_.stream->time_base = c->time_base;
  code = avcodec_parameters_from_context(audio_.stream->codecpar, c);
  if (code < 0) return failed(error, "cannot describe the audio stream", code);
  audio_frame_size_ = c->frame_size > 0 ? c->frame_size : 4096;
  audio_frame_->format = c->sample_fmt;
  audio_frame_->sample_rate = sample_rate;
  av_channel_layout_copy(&audio_frame_->ch_layout, &stereo);
  audio_frame_->nb_samples = audio_frame_size_;
  code = av_frame_get_buffer(audio_frame_, 0);
  if (code < 0) return failed(error, "cannot make an audio frame", code);
  return true;
}

MediaWriter::~MediaWriter() {
  avcodec_free_context(&video_.codec);
  avcodec_free_context(&audio_.codec);
  av_frame_free(&audio_frame_);
  av_packet_free(&packet_);
  if (format_) {
    avio_closep(&format_->pb);
    avformat_free_context(format_);
  }
}

AVPixelFormat MediaWriter::pixel_format() const { return video_.codec->pix_fmt; }

AVFrame* MediaWriter::new_video_frame() const {
  AVFrame* frame = av_frame_alloc();
  if (!frame) return nullptr;
  frame->format = video_.codec->pix_fmt;
  frame->width = video_.codec->width;
  frame->height = video_.codec->height;
  if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  return frame;
}

bool MediaWriter::write(Stream& s, AVPacket* packet, std::string* error) {
  av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
  packet->stream_index = s.stream->index;
  const int code = av_interleaved_write_frame(format_, packet);
  if (code < 0) return failed(error, "cannot write", code);
  return true;
}

bool MediaWriter::send(Stream& s, AVFrame* frame, std::string* error) {
  int code = avcodec_send_frame(s.codec, frame);
  if (code < 0) return failed(error, "the encoder failed", code);
  for (;;) {
    code = avcodec_receive_packet(s.codec, packet_);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) return failed(error, "the encoder failed", code);
    if (!write(s, packet_, error)) return false;
  }
}

bool MediaWriter::add_video_packet(AVPacket* packet, std::string* error) {
  packet->pts = packet->dts = video_.next_pts++;
  packet->duration = 1;
  return write(video_, packet, error);
}

bool MediaWriter::add_video(AVFrame* frame, std::string* error) {
  frame->pts = video_.next_pts++;
  return send(video_, frame, error);
}

bool MediaWriter::send_audio_frame(int count, std::string* error) {
  const int code = av_frame_make_writable(audio_frame_);
  if (code < 0) return failed(error, "cannot make an audio frame", code);
  audio_frame_->nb_samples = count;
  if (audio_frame_->format == AV_SAMPLE_FMT_S16) {
    std::memcpy(audio_frame_->data[0], pending_.data(), static_cast<size_t>(count) * 4);
  } else {
    auto* left = reinterpret_cast<float*>(audio_frame_->data[0]);
    auto* right = reinterpret_cast<float*>(audio_frame_->data[1]);
    for (int i = 0; i < count; ++i) {
      left[i] = pending_[static_cast<size_t>(2 * i)] / 32768.0f;
      right[i] = pending_[static_cast<size_t>(2 * i + 1)] / 32768.0f;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + 2 * count);
  audio_frame_->pts = audio_.next_pts;
  audio_.next_pts += count;
  return send(audio_, audio_frame_, error);
}

bool MediaWriter::add_audio(const int16_t* samples, int count, std::string* error) {
  pending_.insert(pending_.end(), samples, samples + 2 * count);
  while (pending_.size() >= static_cast<size_t>(2 * audio_frame_size_))
    if (!send_audio_frame(audio_frame_size_, error)) return false;
  return true;
}

bool MediaWriter::finish(std::string* error) {
  if (!pending_.empty() && !send_audio_frame(static_cast<int>(pending_.size() / 2), error))
    return false;
  if (video_.codec && !intra_only_ && !send(video_, nullptr, error)) return false;
  if (!send(audio_, nullptr, error)) return false;
  const int code = av_write_trailer(format_);
  if (code < 0) return failed(error, "cannot complete the file", code);
  const int closed = avio_closep(&format_->pb);
  if (closed < 0) return failed(error, "cannot complete the file", closed);
  return true;
}
