#pragma once
// vantre-capture's command line: what to write, over which span, at which size and rate.
#include <cstdint>
#include <string>

#include "viewer/whole_file.h"

enum class Container { mkv, mp4, webm, avi, wav, flac };

// The lossless video's codec: 8-bit palette PNG frames or FFV1 in Matroska, ZMBV in AVI.
enum class LosslessCodec { png, ffv1, zmbv };

// The lossy video's purpose: `web`, small enough for pages and video sites to take as it is;
// `master`, the large upload that a site re-encodes from (4:4:4 at whole blocks).
enum class Quality { web, master };

struct CaptureOptions {
  std::string data;        // the data folder; empty: found as the demo finds it
  std::string png_folder;  // --out: one PNG file per demo frame; empty: none
  std::string video;       // --video FILE; empty: none
  std::string audio;       // --audio FILE; empty: none
  Container video_container = Container::mkv;
  Container audio_container = Container::wav;

  // The span in units of timeline.h, [begin, end).
  int64_t begin = 0;
  int64_t end = 0;
  // With --show: the demo frame at which Esc is read; the fade follows it. -1 without.
  int64_t esc_frame = -1;

  int64_t frame_units;  // the video's frame length: a VGA frame, or a 60 fps frame
  int width = 1600;     // the video's size
  int height = 1200;
  bool lossless = false;
  LosslessCodec lossless_codec = LosslessCodec::png;
  Quality quality = Quality::web;
  int crf = 18;                      // 31 for VP9 unless given
  std::string preset = "superfast";  // x264's speed preset; medium for the web unless given
  Replace replace = Replace::allowed;  // --no-clobber: Replace::refused
  int jobs = 0;  // threads that encode PNG frames or convert video frames; 0: one per core
  bool verbose = false;  // the demo's loading report on standard error; else not shown
};

// The 256 refreshes of the palette fade that follow Esc in the show.
constexpr int64_t fade_refreshes = 256;

// Parses the command line; an option's value is the next argument or follows "=" in its own.
// -h, --help and --version print and exit 0; a bad argument prints one
// line on standard error and exits with capture_usage_exit_code.
CaptureOptions parse_capture_options(int argc, char** argv);

constexpr int capture_usage_exit_code = 2;
constexpr int capture_failure_exit_code = 1;

// Prints "vantre-capture: MESSAGE (see --help)" and exits with capture_usage_exit_code.
[[noreturn]] void capture_usage_error(const std::string& message);
