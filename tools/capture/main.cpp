// vantre-capture: loads the demo's data as the demo does, composes frame after frame from a
// fresh start with frame_counter at 0, 1, 2, ... and writes the frames asked for as PNG files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "demo/compose_frame.h"
#include "demo/demo_palette.h"
#include "demo/show_data.h"
#include "pc/frame_png.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

constexpr int usage_exit_code = 2;
constexpr int failure_exit_code = 1;

constexpr char usage[] =
    "usage: vantre-capture [--data DIR] --frames FIRST..LAST --out DIR\n"
    "Loads font3.bmp, top.bmp, logo.bmp, tile.bmp, skytile.bmp and pisara.dat from the data\n"
    "directory (default: the current directory) as the demo does, printing a line per picture,\n"
    "then composes the frames for ticks 0, 1, 2, ... from a fresh start (a cleared frame) and\n"
    "writes the frames of ticks FIRST to LAST (0 <= FIRST <= LAST) into the output directory,\n"
    "which is created if needed, as 320x200 indexed PNG files frame-000123.png, holding the\n"
    "exact colour indices and the demo palette as the display shows it.\n"
    "Exit codes: 0 done, 1 missing or unusable data or a file that cannot be written,\n"
    "2 bad arguments.\n";

struct Options {
  std::filesystem::path data = ".";
  std::filesystem::path out;
  int32_t first = -1;
  int32_t last = -1;
};

[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "vantre-capture: %s (see --help)\n", message.c_str());
  std::exit(usage_exit_code);
}

// A decimal number 0 to 2147483647, the whole text.
bool parse_tick(const std::string& text, int32_t* tick) {
  if (text.empty() || text.size() > 10) return false;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > INT32_MAX) return false;
  *tick = static_cast<int32_t>(value);
  return true;
}

void parse_frames(const std::string& text, Options* options) {
  const size_t dots = text.find("..");
  if (dots == std::string::npos || !parse_tick(text.substr(0, dots), &options->first) ||
      !parse_tick(text.substr(dots + 2), &options->last))
    usage_error("--frames takes FIRST..LAST, two ticks 0 to 2147483647, not '" + text + "'");
  if (options->first > options->last)
    usage_error("--frames " + text + ": FIRST is after LAST");
}

Options parse_options(int argc, char** argv) {
  Options options;
  bool have_out = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    if (option != "--data" && option != "--frames" && option != "--out")
      usage_error("unknown argument '" + option + "'");
    if (i + 1 == argc) usage_error(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--data") {
      options.data = value;
    } else if (option == "--frames") {
      parse_frames(value, &options);
    } else {
      options.out = value;
      have_out = true;
    }
  }
  if (options.first < 0) usage_error("--frames FIRST..LAST is required");
  if (!have_out || options.out.empty()) usage_error("--out DIR is required");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  build_sine_table();
  const ScenePictures pictures = load_show_data(options.data.string());

  std::error_code error;
  std::filesystem::create_directories(options.out, error);
  if (error) {
    std::fprintf(stderr, "vantre-capture: cannot create %s: %s\n", options.out.c_str(),
                 error.message().c_str());
    return failure_exit_code;
  }

  const std::array<uint8_t, 768> palette = shown_palette(demo_palette);
  start_scene();
  for (int32_t tick = 0;; ++tick) {
    frame_counter.store(tick);
    compose_frame(pictures);
    if (tick >= options.first) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06d.png", tick);
      const std::string path = (options.out / name).string();
      const std::string failure = write_frame_png(path.c_str(), back_buffer, palette);
      if (!failure.empty()) {
        std::fprintf(stderr, "vantre-capture: %s: %s\n", path.c_str(), failure.c_str());
        return failure_exit_code;
      }
    }
    if (tick == options.last) break;
  }
  return 0;
}
