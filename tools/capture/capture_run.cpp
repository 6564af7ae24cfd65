/*
 * Composes the demo's frames in order on one thread and hands copies of those in the span to a
 * pool of workers, which write PNG files or convert and encode video frames. Jobs sit in a ring of
 * slots. A slot is waited for and finished before it is filled again, so video frames reach their
 * file in queue order although workers may end in any order. Finishing a video frame also renders
 * and writes its stretch of music. Outputs grow under temporary names and take their own once the
 * writers have finished.
 */
#include "capture_run.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "demo/show_data.h"
#include "fx/sine_table.h"
#include "launch/data_folder.h"
#include "loading_report.h"
#include "media_writer.h"
#include "music_render.h"
#include "ordered_pool.h"
#include "ending_signals.h"
#include "frame_series.h"
#include "pc/frame_size.h"
#include "pc/shown_colours.h"
#include "progress.h"
#include "show_frames.h"
#include "timeline.h"
#include "viewer/frame_png.h"
#include "viewer/whole_file.h"
#include "yuv_picture.h"

namespace {

// One frame on its way through the pool: a PNG file of a demo frame, or a video frame.
struct FrameJob {
  bool png = false;
  int64_t number = 0;  // the tick of a PNG file, the output frame of a video frame
  std::array<uint8_t, frame_size> pixels;
  std::array<uint8_t, 768> dac;  // 6-bit levels
  std::string error;           // what went wrong
  // Allocated once for each slot and reused. With a video exactly one of these two is set, chosen
  // by whether the video is intra-only; without one both stay null.
  AVFrame* frame = nullptr;    // the converted video frame, for the video's encoder
  AVPacket* packet = nullptr;  // or its encoding, for intra-only video
};

// What one worker thread converts video frames with.
struct VideoScratch {
  std::unique_ptr<YuvPicture> picture;
  // For intra-only video: the worker's own encoder and the frame it encodes, so that nothing
  // the encoder holds on to is shared with another thread.
  std::unique_ptr<FrameEncoder> encoder;
  AVFrame* frame = nullptr;
  ~VideoScratch() { av_frame_free(&frame); }
};

// For the main thread: a worker stores its message in FrameJob::error and finish_job passes it on.
// std::exit does not unwind the stack, so a running CaptureRun is not destroyed.
[[noreturn]] void fail(int code, const std::string& message) {
  Progress::end_line();
  std::fprintf(stderr, "vantre-capture: %s\n", message.c_str());
  std::exit(code);
}

std::string in_folder(const std::string& folder, const char* name) {
  return folder.empty() ? name : folder + "/" + name;
}

class CaptureRun {
 public:
  explicit CaptureRun(const CaptureOptions& options)
      : options_(options),
        timeline_(make_timeline(options.begin, options.end, options.frame_units)),
        png_frames_(make_timeline(options.begin, options.end, vga_frame_units)),
        threads_(worker_count(options.jobs)) {}

  int run();

 private:
  void open_outputs();
  void make_video_frame(FrameJob& job, int worker);
  void work(int slot, int worker);
  void finish_job(FrameJob& job);
  void write_music_of(int64_t k);
  void queue(bool png, int64_t number);
  void check_room() const;
  void put_outputs_in_place();
  [[noreturn]] void write_failed(const std::string& path, const std::string& message) {
    fail(capture_failure_exit_code, path + ": " + message);
  }

  // A reference: the options must outlive the run.
  const CaptureOptions& options_;
  const Timeline timeline_;    // the video's frames and the music's span
  const Timeline png_frames_;  // the demo frames of the span
  const int threads_;
  std::optional<ShowFrames> frames_;
  std::unique_ptr<MusicRender> music_;
  std::optional<WholeFile> video_file_, audio_file_;
  std::optional<FrameSeries> png_series_;
  std::unique_ptr<MediaWriter> video_, audio_;
  std::vector<FrameJob> jobs_;
  std::unique_ptr<VideoScratch[]> scratch_;  // one per worker
  // Declared after jobs_ and scratch_, so it is destroyed before the slots and scratch that its
  // workers use.
  std::unique_ptr<OrderedPool> pool_;
  // Counts PNG and video jobs together; job n sits in slot n % depth.
  int64_t queued_ = 0;
  std::vector<int16_t> samples_;
  std::unique_ptr<Progress> progress_;
};

// All names are claimed before an encoder opens. A name that cannot be written ends with the usage
// code, an encoder that cannot be opened with the failure code.
void CaptureRun::open_outputs() {
  std::string error;
  if (!options_.video.empty()) {
    video_file_.emplace(options_.video, options_.replace, &error);
    if (!video_file_->open()) fail(capture_usage_exit_code, "cannot write " + options_.video + ": " + error);
  }
  if (!options_.audio.empty()) {
    audio_file_.emplace(options_.audio, options_.replace, &error);
    if (!audio_file_->open()) fail(capture_usage_exit_code, "cannot write " + options_.audio + ": " + error);
  }
  if (!options_.png_folder.empty()) {
    png_series_.emplace(options_.png_folder, options_.replace, &error);
    if (!png_series_->open())
      fail(capture_usage_exit_code, "cannot write " + options_.png_folder + ": " + error);
  }
  if (video_file_) {
    AVRational frame_time;
    // An AVRational holds two ints, so the frame length in seconds is brought to lowest terms with
    // neither part above INT32_MAX.
    av_reduce(&frame_time.num, &frame_time.den, options_.frame_units, units_per_second, INT32_MAX);
    const VideoSpec video_spec{options_.width,          options_.height,  frame_time,
                               options_.lossless,       options_.lossless_codec,
                               options_.quality,        options_.crf,     options_.preset,
                               options_.jobs};
    video_ = MediaWriter::open(video_file_->temporary(), options_.video_container, &video_spec,
                               &error);
    if (!video_) write_failed(options_.video, error);
  }
  if (audio_file_) {
    audio_ = MediaWriter::open(audio_file_->temporary(), options_.audio_container, nullptr, &error);
    if (!audio_) write_failed(options_.audio, error);
  }
}

// The size of a WAV file is known before it is written: a span that the disk or the file-size
// limit cannot hold is refused before the first byte.
void CaptureRun::check_room() const {
  // Needs open_outputs() first: it sets audio_ and creates the temporary file that statvfs is
  // asked about below.
  if (!audio_ || options_.audio_container != Container::wav) return;
  constexpr int64_t header_bytes = 128;
  const int64_t samples = timeline_.first_sample(timeline_.end) - timeline_.first_sample(timeline_.first);
  // A sample is two channels of 16 bits, 4 bytes. 1,000,000 samples give 4,000,128 bytes, which
  // megabytes() rounds up to 5 MB.
  const uint64_t bytes = static_cast<uint64_t>(samples) * 4 + header_bytes;
  const auto megabytes = [](uint64_t n) { return std::to_string((n + 999'999) / 1'000'000) + " MB"; };
  struct rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur)
    fail(capture_failure_exit_code, options_.audio + ": the music takes " + megabytes(bytes) +
                                        ", beyond the file-size limit of " + megabytes(limit.rlim_cur));
  struct statvfs disk{};
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. If statvfs fails, the
  // run goes on without this check, as it does when getrlimit fails.
  if (statvfs(audio_file_->temporary().c_str(), &disk) == 0 &&
      bytes > static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize)
    fail(capture_failure_exit_code,
         options_.audio + ": the music takes " + megabytes(bytes) + " and the disk has " +
             megabytes(static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize) + " free");
}

// Every output is complete: each takes its name. Should one fail to, those already in place
// go again, so that the run leaves all of its outputs or none.
void CaptureRun::put_outputs_in_place() {
  std::string error;
  // The folder goes first: if it cannot take its name, no other output is in place yet and nothing
  // has to be undone.
  if (png_series_ && !png_series_->commit(&error)) write_failed(png_series_->target(), error);
  std::vector<std::string> placed;
  for (std::optional<WholeFile>* file : {&video_file_, &audio_file_}) {
    // An output that was not asked for is passed over. If the music file fails after the video
    // took its name, the video and the PNG folder are removed before write_failed ends the run.
    if (!*file || (*file)->commit(true, &error)) {
      if (*file) placed.push_back((*file)->target());
      continue;
    }
    for (const std::string& path : placed) std::remove(path.c_str());
    std::error_code ignored;
    if (png_series_) std::filesystem::remove_all(png_series_->target(), ignored);
    write_failed((*file)->target(), error);
  }
}

namespace {

// The lossless video's frame: the colour indices with the palette as the display shows it
// (PNG, ZMBV), or the colours as rows of blue, green, red, 0 bytes (FFV1); false when the
// frame is not laid out so.
bool draw_lossless(const uint8_t* pixels, const uint8_t* dac, AVFrame* frame) {
  if (frame->format == AV_PIX_FMT_PAL8) {
    const std::array<uint32_t, 256> colours = shown_colour_table(dac);
    // Copied row by row, because linesize may be longer than a row's pixels.
    for (int y = 0; y < frame_height; ++y)
      std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                  pixels + y * frame_width, frame_width);
    auto* palette = reinterpret_cast<uint32_t*>(frame->data[1]);
    // The top byte is alpha and must be opaque: 0x00FF8000 becomes 0xFFFF8000.
    for (size_t i = 0; i < colours.size(); ++i) palette[i] = 0xFF000000u | colours[i];
    return true;
  }
  // 320 pixels of 0xRRGGBB in native order are the rows of blue, green, red, 0 bytes.
  if (frame->linesize[0] != frame_width * 4) return false;
  shown_pixels(pixels, dac, reinterpret_cast<uint32_t*>(frame->data[0]));
  return true;
}

}  // namespace

// Runs on a worker. An intra-only frame depends on no other, so it is encoded right here into
// job.packet. Other codecs need their frames in order, so the worker only fills job.frame and
// finish_job gives it to the video's single encoder.
void CaptureRun::make_video_frame(FrameJob& job, int worker) {
  VideoScratch& scratch = scratch_[static_cast<size_t>(worker)];
  if (video_->intra_only()) {
    // Made at the worker's first video job and kept for its later ones.
    if (!scratch.encoder && !(scratch.encoder = video_->intra_encoder(&job.error))) return;
    if (!scratch.frame) scratch.frame = video_->new_video_frame();
    if (!scratch.frame || av_frame_make_writable(scratch.frame) < 0) {
      job.error = "out of memory";
      return;
    }
    if (!draw_lossless(job.pixels.data(), job.dac.data(), scratch.frame)) {
      job.error = "unexpected frame layout";
      return;
    }
    // The packet may still hold the encoding from the slot's previous job; its reference is
    // dropped before the packet is filled again.
    av_packet_unref(job.packet);
    scratch.encoder->encode(scratch.frame, job.packet, &job.error);
    return;
  }
  // The encoder may still hold a reference to the picture this slot gave it last time. The frame
  // then gets a buffer of its own, so that drawing does not alter a picture still being encoded.
  if (av_frame_make_writable(job.frame) < 0) {
    job.error = "out of memory";
    return;
  }
  if (options_.lossless) {
    if (!draw_lossless(job.pixels.data(), job.dac.data(), job.frame))
      job.error = "unexpected frame layout";
    return;
  }
  if (!scratch.picture)
    scratch.picture = std::make_unique<YuvPicture>(options_.width, options_.height, true,
                                                   video_->pixel_format());
  if (!scratch.picture->draw(job.pixels.data(), job.dac.data(), job.frame))
    job.error = "cannot convert the picture";
}

void CaptureRun::work(int slot, int worker) {
  FrameJob& job = jobs_[static_cast<size_t>(slot)];
  job.error.clear();
  if (!job.png) {
    make_video_frame(job, worker);
    return;
  }
  char name[32];
  // Tick 42 gives frame-000042.png. Ticks above 999999 get more digits and are not cut; the
  // longest 64-bit number still fits in the 32 bytes.
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(job.number));
  const std::string bytes = frame_png(job.pixels.data(), shown_dac(job.dac.data()), &job.error);
  if (job.error.empty()) job.error = png_series_->write(name, bytes);
  if (!job.error.empty()) job.error = png_series_->target() + "/" + name + ": " + job.error;
}

// Frame k owns the samples from its first up to the first of k + 1, so rounding never adds up:
// frames that start at samples 0, 629 and 1259 get 629 and 630. Call it once for each k in rising
// order, since music_ renders on from where it stopped.
void CaptureRun::write_music_of(int64_t k) {
  const int64_t count = timeline_.first_sample(k + 1) - timeline_.first_sample(k);
  samples_.resize(static_cast<size_t>(count) * 2);
  music_->render(samples_.data(), count);
  std::string error;
  if (video_ && !video_->add_audio(samples_.data(), static_cast<int>(count), &error))
    write_failed(options_.video, error);
  if (audio_ && !audio_->add_audio(samples_.data(), static_cast<int>(count), &error))
    write_failed(options_.audio, error);
}

// Runs on the main thread, in the order the jobs were queued.
void CaptureRun::finish_job(FrameJob& job) {
  if (job.png) {
    if (!job.error.empty()) fail(capture_failure_exit_code, job.error);
  } else {
    if (!job.error.empty()) write_failed(options_.video, job.error);
    std::string error;
    if (!(video_->intra_only() ? video_->add_video_packet(job.packet, &error)
                               : video_->add_video(job.frame, &error)))
      write_failed(options_.video, error);
    // Written right after its frame, so picture and sound advance together in the file. PNG jobs
    // write no music.
    write_music_of(job.number);
  }
  progress_->step();
}

// Takes the next slot of the ring. With a depth of 10, job 10 returns to slot 0, so job 0 is
// waited for and finished first. This keeps the output in order and bounds the memory in use.
void CaptureRun::queue(bool png, int64_t number) {
  const int slot = static_cast<int>(queued_ % pool_->depth());
  FrameJob& job = jobs_[static_cast<size_t>(slot)];
  if (queued_ >= pool_->depth()) {
    pool_->wait(slot);
    finish_job(job);
  }
  job.png = png;
  job.number = number;
  // The job gets its own copy, because the main thread advances frames_ while workers are still
  // reading earlier pictures.
  std::memcpy(job.pixels.data(), frames_->pixels(), job.pixels.size());
  job.dac = frames_->dac();
  pool_->submit(slot);
  ++queued_;
}

int CaptureRun::run() {
  av_log_set_level(AV_LOG_ERROR);
  build_sine_table();
  // Named as given, or as found: "." for the current folder, where the names stand alone.
  const std::string data = find_data_folder(options_.data).string();
  frames_.emplace(load_show_data_reported(data == "." ? "" : data, options_.verbose),
                  options_.esc_frame);
  if (!options_.video.empty() || !options_.audio.empty()) {
    const std::string module = in_folder(data == "." ? "" : data, "people2.xm");
    std::string error;
    music_ = MusicRender::open(module, &error);
    if (!music_) fail(capture_failure_exit_code, module + ": " + error);
    // The music stops where the Esc frame ends: for frame 10, at the first sample of frame 11.
    if (options_.esc_frame >= 0)
      music_->stop_at(sample_at((options_.esc_frame + 1) * vga_frame_units));
    // Brings the music to the span's start, where the first write_music_of() expects it.
    music_->skip(timeline_.first_sample(timeline_.first));
  }
  open_outputs();
  check_room();

  const bool pngs = !options_.png_folder.empty();
  const int64_t total = (pngs ? png_frames_.count() : 0) + (video_ ? timeline_.count() : 0);
  const double seconds = static_cast<double>(options_.end - options_.begin) / units_per_second;
  progress_ = std::make_unique<Progress>(video_ || pngs ? total : timeline_.count(), seconds);

  if (video_ || pngs) {
    const int depth = 2 * threads_ + 2;
    jobs_.resize(static_cast<size_t>(depth));
    if (video_) {
      for (FrameJob& job : jobs_) {
        if (video_->intra_only()) {
          job.packet = av_packet_alloc();
        } else {
          job.frame = video_->new_video_frame();
        }
        if (!job.frame && !job.packet) write_failed(options_.video, "out of memory");
      }
    }
    scratch_ = std::make_unique<VideoScratch[]>(static_cast<size_t>(threads_));
    pool_ = std::make_unique<OrderedPool>(threads_, depth,
                                          [this](int slot, int worker) { work(slot, worker); });
    // The last demo frame that either output needs; an output not asked for counts as 0.
    const int64_t last = std::max(pngs ? png_frames_.end - 1 : 0,
                                  video_ ? timeline_.demo_frame(timeline_.end - 1) : 0);
    int64_t k = timeline_.first;
    // Starts at 0 even when the span begins later; frames before it are composed but not queued.
    for (int64_t n = 0; n <= last; ++n) {
      frames_->advance_to(n);
      if (pngs && n >= png_frames_.first && n < png_frames_.end) queue(true, n);
      // One demo frame may serve several video frames or none. demo_frame(k) must not fall as k
      // rises: a k left behind n would never match again and would hold up all later ones.
      for (; video_ && k < timeline_.end && timeline_.demo_frame(k) == n; ++k) queue(false, k);
    }
    // Finishes the jobs still in the ring, oldest first: with depth 10 and 25 queued, jobs 15 to
    // 24; with 7 queued, jobs 0 to 6.
    for (int64_t s = std::max<int64_t>(queued_ - pool_->depth(), 0); s < queued_; ++s) {
      const int slot = static_cast<int>(s % pool_->depth());
      pool_->wait(slot);
      finish_job(jobs_[static_cast<size_t>(slot)]);
    }
    pool_.reset();
  }
  // Without a video no finish_job() writes music, so the whole span is rendered here.
  if (!video_ && audio_) {
    for (int64_t k = timeline_.first; k < timeline_.end; ++k) {
      write_music_of(k);
      progress_->step();
    }
  }

  std::string error;
  for (auto [writer, file] : {std::pair{video_.get(), &video_file_}, {audio_.get(), &audio_file_}}) {
    if (writer && !writer->finish(&error)) write_failed((*file)->target(), error);
  }
  put_outputs_in_place();
  progress_->finish();
  progress_.reset();
  // Both calls accept a null pointer, which the unused one of the two is.
  for (FrameJob& job : jobs_) {
    av_frame_free(&job.frame);
    av_packet_free(&job.packet);
  }
  return 0;
}

}  // namespace

int run_capture(const CaptureOptions& options) {
  // Set up before the run creates its first unfinished output.
  end_cleanly_on_signals();
  return CaptureRun(options).run();
}
