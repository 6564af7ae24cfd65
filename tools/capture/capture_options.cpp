/*
 * Turns the command line into a CaptureOptions value, or ends the program with a message.
 * parse_capture_options walks the arguments once, settling flags itself and passing each value to
 * parse_option, which records it in Parsed. finish runs after the last argument and judges the
 * options together, so their order on the command line does not matter there; it also fills in
 * defaults that depend on other options and converts the span to time units. Errors go through
 * capture_usage_error, which exits, so code after a failed check may count on the value.
 */
#include "capture_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "pc/frame_size.h"
#include "timeline.h"

namespace {

// The text repeats defaults and limits that parse_option and finish apply, such as the master size
// 3200x2400 and the 60 s of --esc-at, so change both together.
constexpr char usage[] =
    "usage: vantre-capture [--data DIR] SPAN OUTPUT... [OPTION...]\n"
    "Composes the demo's frames from its data exactly as the demo does, tick after tick from a\n"
    "fresh start, and writes them as PNG files, as a video with the music, or the music alone.\n"
    "The demo's tick rate is the VGA's refresh: 25,175,000 / 359,200 = 70.0863 frames a second;\n"
    "frame N is the frame of tick N and lasts 1/70.0863 s from N / 70.0863 s after the music starts.\n"
    "\n"
    "Data:\n"
    "  --data DIR        read font3.bmp, top.bmp, logo.bmp, tile.bmp, skytile.bmp, pisara.dat and\n"
    "                    people2.xm from DIR; without it the data is found as the demo finds it:\n"
    "                    the current directory when it holds font3.bmp, else the program's own\n"
    "                    data folder (build/data beside a built program, share/vantre installed)\n"
    "Span (one of):\n"
    "  --frames A..B     the frames of ticks A to B (0 <= A <= B); --frames N: tick N alone\n"
    "  --seconds S       the first S seconds (S > 0, up to three decimals)\n"
    "  --show            the show as a viewer sees it: the reveal, the show, then Esc at\n"
    "  --esc-at S        S seconds (default 60): the music stops and the palette fades to black\n"
    "                    over 256 refreshes, as the demo does before it returns to text mode\n"
    "Output (one or more):\n"
    "  --out DIR         320x200 indexed PNG files frame-000123.png (exact colour indices and\n"
    "                    the palette as the display shows it) in DIR, a new or empty folder\n"
    "  --video FILE      a video with the music; the container from the extension:\n"
    "                    .mkv (H.264 + FLAC), .mp4 (H.264 + AAC), .webm (VP9 + Opus);\n"
    "                    .avi (ZMBV + PCM) with --lossless-codec zmbv\n"
    "  --audio FILE      the music alone, 48 kHz 16-bit stereo: .wav or .flac\n"
    "Video:\n"
    "  --fps vga|60      vga (default): one video frame per demo frame at the exact rate\n"
    "                    125875/1796; 60: each video frame shows the demo frame on screen at its\n"
    "                    start, frame k showing tick floor(k * 25175 / 21552)\n"
    "  --scale N         320N x 240N (N = 1 to 18) with the window's sharp scaling: whole\n"
    "                    blocks, at most one blended row or column between two screen pixels\n"
    "  --size WxH        W x H (even, up to 7680x4320), the 4:3 picture letterboxed on black\n"
    "                    (default 1600x1200: every pixel a 5 x 6 block, pixel-exact 4:3)\n"
    "  --crf N           the encoder's constant quality: H.264 0 to 51 (default 18, a master\n"
    "                    10), VP9 0 to 63 (default 31, a master 15: VP9's own scale)\n"
    "  --preset NAME     x264's speed preset, ultrafast to placebo (default medium for the\n"
    "                    web, superfast for a master; slower presets make smaller files, more\n"
    "                    slowly; up to medium with a fixed pattern of B-frames)\n"
    "  --quality Q       web (default): 1600x1200 H.264 (or VP9) held under 7 Mbit/s, for\n"
    "                    pages and video sites as it is; master: 3200x2400 (10 x 12 blocks)\n"
    "                    in 4:4:4, crf 10 (VP9 15), the upload a site re-encodes from\n"
    "  --lossless        the 320x200 picture through the DAC, with FLAC music: 8-bit palette\n"
    "                    PNG frames in .mkv, or the codec --lossless-codec names\n"
    "  --lossless-codec C\n"
    "                    png (default) or ffv1 in .mkv, zmbv (DOSBox's) in .avi; implies\n"
    "                    --lossless. Every one decodes to the PNG files' colours bit for bit\n"
    "Other:\n"
    "  --no-clobber      never replace an existing file or folder (default: an existing regular,\n"
    "                    writable file is replaced, as mv replaces it, and an empty folder)\n"
    "  --jobs N          threads that encode frames (default: one per core); the PNG files and\n"
    "                    the lossless video are the same for every N\n"
    "  --verbose         the demo's report of the files it reads, on standard error\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "Each value comes as the next argument or after '=': --seconds=10.\n"
    "The music is the module rendered by libxmp at 48 kHz stereo: the music of frame N is exactly\n"
    "its span of time, sample counts from the exact ratio, never drifting. A progress bar goes to\n"
    "standard error when it is a terminal, else one line of figures at the end. Every output is\n"
    "written whole or not at all: a failure, a file-size limit or a signal leaves nothing.\n"
    "Exit codes: 0 done, 1 missing or unusable data or a failed write, 2 bad arguments or an\n"
    "output that cannot be created.\n";

// A name listed here also needs a branch in parse_option, which passes over a name it does not
// know without a word. The order is free, as the search is linear.
const std::string value_options[] = {"--data",  "--frames", "--seconds", "--esc-at",
                                     "--out",   "--video",  "--audio",   "--fps",
                                     "--scale", "--size",   "--crf",     "--jobs", "--preset",
                                     "--quality", "--lossless-codec"};

// The options without a value, sorted.
const std::string flags[] = {"--help",    "--lossless", "--no-clobber", "--show",
                             "--verbose", "--version",  "-h"};

const std::string x264_presets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

// The bounds for --size; --scale stays within them by its own limit, 18 * 240 = 4320.
constexpr int max_width = 7680;
constexpr int max_height = 4320;

// A decimal number 0 to `limit`, the whole text.
std::optional<int64_t> parse_number(const std::string& text, int64_t limit) {
  // Signs, spaces and an empty text are refused. The limit is tested after each digit, so with the
  // limits used here the value cannot overflow before it is caught; leading zeros count toward the
  // 19 characters.
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Seconds with at most three decimals, as milliseconds, above 0 and at most a day.
std::optional<int64_t> parse_milliseconds(const std::string& text) {
  const size_t dot = text.find('.');
  // Without a dot this is the whole text, as substr takes npos for the rest.
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // Digits are needed on both sides of a dot: .5 and 5. are refused.
  if (whole.empty() || fraction.size() > 3 || (dot != std::string::npos && fraction.empty()))
    return std::nullopt;
  // Pads on the right, so 1.5 becomes 1 and 500, or 1500 ms, and 1.05 gives 1050.
  fraction.resize(3, '0');
  const auto seconds = parse_number(whole, 86400);
  const auto thousandths = parse_number(fraction, 999);
  if (!seconds || !thousandths) return std::nullopt;
  const int64_t ms = *seconds * 1000 + *thousandths;
  // The whole part alone may be 86400, so 86400.001 is caught only here.
  if (ms == 0 || ms > 86400 * 1000) return std::nullopt;
  return ms;
}

// The last extension with its dot, in lower case, or empty without one. A dot before the last
// slash belongs to a folder: clips.d/song has no extension.
std::string lower_extension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// What the arguments said, kept until finish. The options already hold defaults, so the given
// flags are what tells a typed value from a default.
struct Parsed {
  CaptureOptions options;
  std::string span;  // the span option given, empty while none
  std::optional<int64_t> first, last, seconds_ms, esc_at_ms;
  bool size_given = false;
  bool crf_given = false;
  bool preset_given = false;
  bool quality_given = false;
};

// Repeating the same span option is allowed and the later value wins; two different ones end the
// program.
void set_span(Parsed& parsed, const std::string& option) {
  if (!parsed.span.empty() && parsed.span != option)
    capture_usage_error(option + " and " + parsed.span + " both give the span: give one");
  parsed.span = option;
}

// 10..20 gives both ends and a lone 7 gives first = last = 7. A missing end, as in 10.., parses as
// an empty number and is refused.
void parse_frames(const std::string& text, Parsed& parsed) {
  const size_t dots = text.find("..");
  const int64_t limit = std::numeric_limits<int32_t>::max();
  if (dots == std::string::npos) {
    parsed.first = parsed.last = parse_number(text, limit);
  } else {
    parsed.first = parse_number(text.substr(0, dots), limit);
    parsed.last = parse_number(text.substr(dots + 2), limit);
  }
  if (!parsed.first || !parsed.last)
    capture_usage_error("--frames takes A..B or N, ticks 0 to 2147483647, not '" + text + "'");
  if (*parsed.first > *parsed.last)
    capture_usage_error("--frames " + text + ": the span ends before it starts");
}

void parse_size(const std::string& text, Parsed& parsed) {
  if (parsed.size_given) capture_usage_error("--scale and --size both give the size: give one");
  const size_t x = text.find('x');
  // The wide limit lets a size such as 8000x6000 parse, so that the range message below answers it
  // and not the syntax one.
  const auto width = parse_number(text.substr(0, x), 1000000);
  // Without an x, x + 1 would wrap to 0 and read the whole text again as the height, so that case
  // is taken out first.
  const auto height = x == std::string::npos ? std::nullopt : parse_number(text.substr(x + 1), 1000000);
  if (!width || !height) capture_usage_error("--size takes WxH, two whole numbers, not '" + text + "'");
  if (*width == 0 || *height == 0 || *width > max_width || *height > max_height)
    capture_usage_error("--size " + text + ": the size must be at least 2x2 and at most 7680x4320");
  if (*width % 2 || *height % 2)
    capture_usage_error("--size " + text + ": the encoders need an even width and height");
  parsed.options.width = static_cast<int>(*width);
  parsed.options.height = static_cast<int>(*height);
  parsed.size_given = true;
}

// Applies one option that takes a value. A repeated option overwrites its earlier value, except
// for a size, which may be given once. Paths are stored as typed; only the extension is compared
// in lower case.
void parse_option(const std::string& option, const std::string& value, Parsed& parsed) {
  CaptureOptions& options = parsed.options;
  if (option == "--data") {
    if (value.empty()) capture_usage_error("--data needs a folder");
    options.data = value;
  } else if (option == "--frames") {
    set_span(parsed, option);
    parse_frames(value, parsed);
  } else if (option == "--seconds") {
    set_span(parsed, option);
    parsed.seconds_ms = parse_milliseconds(value);
    if (!parsed.seconds_ms)
      capture_usage_error("--seconds takes S above 0 and at most 86400, not '" + value + "'");
  } else if (option == "--esc-at") {
    // Taken whatever the span; finish refuses it without --show, which may still follow.
    parsed.esc_at_ms = parse_milliseconds(value);
    if (!parsed.esc_at_ms)
      capture_usage_error("--esc-at takes S above 0 and at most 86400, not '" + value + "'");
  } else if (option == "--out") {
    if (value.empty()) capture_usage_error("--out needs a folder");
    options.png_folder = value;
  } else if (option == "--video") {
    const std::string extension = lower_extension(value);
    if (extension == ".mkv") options.video_container = Container::mkv;
    else if (extension == ".mp4") options.video_container = Container::mp4;
    else if (extension == ".webm") options.video_container = Container::webm;
    else if (extension == ".avi") options.video_container = Container::avi;
    else capture_usage_error("--video " + value + ": the name must end in .mkv, .mp4, .webm or .avi");
    options.video = value;
  } else if (option == "--audio") {
    const std::string extension = lower_extension(value);
    if (extension == ".wav") options.audio_container = Container::wav;
    else if (extension == ".flac") options.audio_container = Container::flac;
    else capture_usage_error("--audio " + value + ": the name must end in .wav or .flac");
    options.audio = value;
  } else if (option == "--fps") {
    if (value == "60") options.frame_units = fps60_frame_units;
    else if (value == "vga") options.frame_units = vga_frame_units;
    else capture_usage_error("--fps takes vga or 60, not '" + value + "'");
  } else if (option == "--scale") {
    const auto scale = parse_number(value, 18);
    if (!scale || *scale == 0) capture_usage_error("--scale takes N from 1 to 18, not '" + value + "'");
    if (parsed.size_given) capture_usage_error("--scale and --size both give the size: give one");
    // At N = 5 this is 1600x1200: 5 * 320 by 5 * 240. The height uses 240 and not the frame's 200
    // rows, as the picture is shown at 4:3.
    options.width = static_cast<int>(frame_width * *scale);
    options.height = static_cast<int>(240 * *scale);
    parsed.size_given = true;
  } else if (option == "--size") {
    parse_size(value, parsed);
  } else if (option == "--quality") {
    if (value == "web") options.quality = Quality::web;
    else if (value == "master") options.quality = Quality::master;
    else capture_usage_error("--quality takes web or master, not '" + value + "'");
    parsed.quality_given = true;
  } else if (option == "--lossless-codec") {
    if (value == "png") options.lossless_codec = LosslessCodec::png;
    else if (value == "ffv1") options.lossless_codec = LosslessCodec::ffv1;
    else if (value == "zmbv") options.lossless_codec = LosslessCodec::zmbv;
    else capture_usage_error("--lossless-codec takes png, ffv1 or zmbv, not '" + value + "'");
    // Naming a codec turns lossless on, so --lossless need not be given too; the flag alone leaves
    // the codec at its default.
    options.lossless = true;
  } else if (option == "--crf") {
    // 63 is the top of the widest scale, WebM's. The container may not be known yet, so finish
    // applies the limit of 51 for the others.
    const auto crf = parse_number(value, 63);
    if (!crf) capture_usage_error("--crf takes N from 0 to 63, not '" + value + "'");
    options.crf = static_cast<int>(*crf);
    parsed.crf_given = true;
  } else if (option == "--preset") {
    if (std::find(std::begin(x264_presets), std::end(x264_presets), value) == std::end(x264_presets))
      capture_usage_error("--preset takes one of x264's presets, ultrafast to placebo, not '" +
                          value + "'");
    options.preset = value;
    parsed.preset_given = true;
  } else if (option == "--jobs") {
    const auto jobs = parse_number(value, 1024);
    if (!jobs || *jobs == 0) capture_usage_error("--jobs takes N from 1 to 1024, not '" + value + "'");
    options.jobs = static_cast<int>(*jobs);
  }
}

// Checks what the options mean together and fills in the span.
void finish(Parsed& parsed) {
  CaptureOptions& options = parsed.options;
  if (parsed.span.empty()) capture_usage_error("give the span: --frames A..B, --seconds S or --show");
  if (options.png_folder.empty() && options.video.empty() && options.audio.empty())
    capture_usage_error("nothing to write: give --out DIR, --video FILE or --audio FILE");
  if (parsed.esc_at_ms && parsed.span != "--show") capture_usage_error("--esc-at goes with --show");
  if (options.lossless) {
    const bool zmbv = options.lossless_codec == LosslessCodec::zmbv;
    const std::string file = zmbv ? "FILE.avi" : "FILE.mkv";
    if (options.video.empty()) capture_usage_error("--lossless goes with --video " + file);
    // ZMBV needs .avi; PNG and FFV1 need .mkv.
    if (options.video_container != (zmbv ? Container::avi : Container::mkv))
      capture_usage_error(std::string("--lossless writes ") + (zmbv ? "ZMBV in .avi" : "Matroska") +
                          ": name the video " + file);
    if (parsed.size_given) capture_usage_error("--lossless writes the 320x200 picture: drop --size and --scale");
    if (parsed.crf_given || parsed.preset_given || parsed.quality_given)
      capture_usage_error("--lossless has no quality setting: drop --crf, --preset and --quality");
    options.width = frame_width;
    options.height = frame_height;
  } else if (options.video_container == Container::avi) {
    // Reached only without lossless, so --video x.avi alone ends here while adding
    // --lossless-codec zmbv passes.
    capture_usage_error("--video " + options.video + ": .avi is for --lossless-codec zmbv");
  }
  // A typed size or crf wins over what master would set.
  if (options.quality == Quality::master && !parsed.size_given) {
    options.width = 3200;
    options.height = 2400;
  }
  if (!parsed.crf_given && options.quality == Quality::master)
    options.crf = options.video_container == Container::webm ? 15 : 10;
  // Under the web's rate cap x264's medium preset shows 3 to 4 dB more than superfast in the
  // same bytes; a master, at a quality the cap does not bound, stays quick.
  if (!parsed.preset_given && options.quality == Quality::web) options.preset = "medium";
  // Must test the given flags, not the values: by now defaults have been filled in even when there
  // is no video.
  if (options.video.empty() &&
      (parsed.size_given || parsed.crf_given || parsed.preset_given || parsed.quality_given))
    capture_usage_error("--size, --scale, --crf, --preset and --quality go with --video FILE");
  // Only the web default changes here: a typed crf stays, and master's was set above.
  if (options.video_container == Container::webm && !parsed.crf_given &&
      options.quality == Quality::web)
    options.crf = 31;
  // Tested once the defaults are in, against the final container: --crf 60 passes for .webm and
  // fails for .mp4.
  const int max_crf = options.video_container == Container::webm ? 63 : 51;
  if (options.crf > max_crf)
    capture_usage_error("--crf " + std::to_string(options.crf) + " is above " +
                        std::to_string(max_crf) + " for this container");

  if (parsed.span == "--frames") {
    // The end is the start of the tick after the last, so 3..5 covers three ticks. The ticks are
    // 64-bit, so adding 1 to the largest one allowed does not wrap.
    options.begin = *parsed.first * vga_frame_units;
    options.end = (*parsed.last + 1) * vga_frame_units;
  } else if (parsed.span == "--seconds") {
    options.end = *parsed.seconds_ms * units_per_millisecond;
  } else {
    // The frame on which Esc falls is kept in full and the fade's refreshes follow it, hence the 1
    // in the end. Without --esc-at the 60000 ms apply.
    options.esc_frame = demo_frame_at(parsed.esc_at_ms.value_or(60000) * units_per_millisecond);
    options.end = (options.esc_frame + 1 + fade_refreshes) * vga_frame_units;
  }
  // At 60 fps video frames start 16.7 ms apart while a tick lasts 14.3 ms, so a single tick can
  // fall between two starts: tick 6 runs from 85.6 to 99.9 ms, with starts at 83.3 and 100.
  if (make_timeline(options.begin, options.end, options.frame_units).count() == 0)
    capture_usage_error("the span is shorter than one frame at --fps 60: no frame starts in it");
}

}  // namespace

// Does not return. Callers read optionals right after it without another test, so it must keep
// ending the process.
void capture_usage_error(const std::string& message) {
  std::fprintf(stderr, "vantre-capture: %s (see --help)\n", message.c_str());
  std::exit(capture_usage_exit_code);
}

CaptureOptions parse_capture_options(int argc, char** argv) {
  Parsed parsed;
  // Set here so that --fps is optional: vga unless told otherwise.
  parsed.options.frame_units = vga_frame_units;
  for (int i = 1; i < argc; ++i) {
    // --NAME VALUE or --NAME=VALUE, as GNU programs take them.
    const std::string argument = argv[i];
    // Splits at the first =, so --out=a=b names the folder a=b. Only arguments with two dashes are
    // split, so -h=1 stays whole and is unknown.
    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string option = argument.substr(0, equals);
    const bool takes_value = std::find(std::begin(value_options), std::end(value_options),
                                       option) != std::end(value_options);
    // binary_search needs flags sorted; -h comes last because a dash sorts before a letter. There
    // are no positional arguments, so a bare word ends here too.
    if (!takes_value && !std::binary_search(std::begin(flags), std::end(flags), option))
      capture_usage_error("unknown argument '" + option + "'");
    if (!takes_value && equals != std::string::npos)
      capture_usage_error(option + " takes no value");
    // Acts at once: arguments after --help are not looked at, though a bad value before it is
    // reported first.
    if (option == "-h" || option == "--help") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    if (option == "--version") {
      std::printf("vantre-capture %s\n", VANTRE_VERSION);
      std::exit(0);
    }
    if (option == "--show") set_span(parsed, option);
    if (option == "--lossless") parsed.options.lossless = true;
    if (option == "--no-clobber") parsed.options.replace = Replace::refused;
    if (option == "--verbose") parsed.options.verbose = true;
    if (!takes_value) continue;
    // Only the form with a separate value can lack one; --data= passes an empty text, which
    // parse_option judges.
    if (equals == std::string::npos && i + 1 == argc) capture_usage_error(option + " needs a value");
    // The next argument is taken as it is, even when it starts with dashes: --out --show names a
    // folder --show. The increment keeps the loop from reading it again as an option.
    parse_option(option, equals == std::string::npos ? argv[++i] : argument.substr(equals + 1),
                 parsed);
  }
  finish(parsed);
  return parsed.options;
}
