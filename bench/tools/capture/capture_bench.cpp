// vantre-capture as a viewer runs it, timed as a whole program on the demo's data. Each
// benchmark reports its speed as a multiple of real time (seconds of show per second of wall
// time, and per second of CPU time), the program's peak memory and the size of what it wrote
// per minute of show; the memory pair compares a 1-minute and a 5-minute capture.
// The data are read from $VANTRE_BENCH_DATA, else from the build's data directory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  double seconds;      // wall time
  double cpu_seconds;  // user and system time of all its threads
  double peak_mib;
  double megabytes;  // of everything written
  bool ok;
};

// Runs vantre-capture with `arguments` (output paths relative to a fresh folder), silently.
ChildRun run_capture(const std::vector<std::string>& arguments) {
  const char* from_environment = std::getenv("VANTRE_BENCH_DATA");
  const std::string data = from_environment ? from_environment : DEFAULT_DATA_DIR;
  const fs::path folder = fs::temp_directory_path() / ("vantre-bench-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> words = {CAPTURE_TOOL, "--data", data};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  double bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += static_cast<double>(entry.file_size());
  fs::remove_all(folder);
  const auto seconds_of = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {std::chrono::duration<double>(end - start).count(),
          seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024.0, bytes / 1e6,
          WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Runs the capture once per iteration; `show_seconds` is the length of what it makes.
void time_capture(benchmark::State& state, const std::vector<std::string>& arguments,
                  double show_seconds) {
  double total = 0, cpu = 0, peak = 0, megabytes = 0;
  for (auto _ : state) {
    const ChildRun run = run_capture(arguments);
    if (!run.ok) {
      state.SkipWithError("vantre-capture failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    total += run.seconds;
    cpu += run.cpu_seconds;
    peak = std::max(peak, run.peak_mib);
    megabytes = run.megabytes;
  }
  const double show = show_seconds * static_cast<double>(state.iterations());
  state.counters["x_real_time"] = show / total;
  // What one core does: on a machine shared with other work, the figure that load leaves alone.
  state.counters["x_real_time_per_core"] = show / cpu;
  state.counters["peak_MiB"] = peak;
  state.counters["MB_per_minute"] = megabytes * 60 / show_seconds;
}

constexpr double vga_hz = 25175000.0 / 359200.0;

void png_frames(benchmark::State& state) {
  time_capture(state, {"--frames", "0..4999", "--out", "frames"}, 5000 / vga_hz);
}
BENCHMARK(png_frames)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The lossless codecs over the first minute: 0 PNG frames in Matroska, 1 FFV1, 2 ZMBV in AVI.
void lossless_320x200(benchmark::State& state) {
  const char* codecs[] = {"png", "ffv1", "zmbv"};
  const std::string codec = codecs[state.range(0)];
  state.SetLabel(codec);
  time_capture(state, {"--seconds", "60", "--lossless-codec", codec, "--video",
                       codec == "zmbv" ? "exact.avi" : "exact.mkv"},
               60);
}
BENCHMARK(lossless_320x200)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void h264_1600x1200_web(benchmark::State& state) {
  time_capture(state, {"--seconds", "30", "--video", "show.mp4"}, 30);
}
BENCHMARK(h264_1600x1200_web)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void h264_3200x2400_master(benchmark::State& state) {
  time_capture(state, {"--seconds", "30", "--quality", "master", "--video", "show.mp4"}, 30);
}
BENCHMARK(h264_3200x2400_master)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Memory stays flat: the 5-minute capture's peak is that of the 1-minute one.
void memory_h264_minutes(benchmark::State& state) {
  const int64_t minutes = state.range(0);
  time_capture(state, {"--seconds", std::to_string(60 * minutes), "--video", "show.mp4",
                       "--audio", "music.flac"},
               60.0 * static_cast<double>(minutes));
}
BENCHMARK(memory_h264_minutes)->Arg(1)->Arg(5)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
