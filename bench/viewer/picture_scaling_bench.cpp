// The CPU scalers at the window's and the full screens' sizes: a whole new picture, and one of
// which a band of rows changed (the show redraws the rows that changed); whole pictures into a
// full screen's rows that the window system reads after each of them; and the memory's floor
// under a whole picture.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "pc/frame_size.h"
#include "viewer/picture_scaling.h"

namespace {

struct Picture {
  std::array<uint8_t, frame_size> frame;
  std::array<uint32_t, 256> colours;
  Picture() {
    uint32_t seed = 12345;
    for (uint8_t& p : frame) {
      seed = seed * 1103515245 + 12345;
      p = static_cast<uint8_t>(seed >> 16);
    }
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint32_t>(i * 0x010307);
  }
};

// range(0), range(1): the size; range(2): 1 for a band of 40 changed rows, 0 for all rows.
template <typename Scaling>
void scale(benchmark::State& state) {
  const Picture picture;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  ChangedRows band{};
  for (int r = 80; r < 120; ++r) band[static_cast<size_t>(r)] = true;
  Scaling scaling;
  scaling.scale({picture.frame.data(), &picture.colours}, width, height, out.data(), width);
  for (auto _ : state) {
    scaling.scale({picture.frame.data(), &picture.colours}, width, height, out.data(), width,
                  state.range(2) ? &band : nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}

// The floor under a whole picture: the same bytes of output written by memset, the C library's
// fastest way to fill memory, with nothing to look up or blend. range(0), range(1): the size;
// range(2): 0, as the whole pictures' cases.
void memset_floor(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) *
                       sizeof(uint32_t);
  std::vector<uint32_t> out(bytes / sizeof(uint32_t));
  int value = 0;
  for (auto _ : state) {
    std::memset(out.data(), ++value & 255, bytes);
    benchmark::DoNotOptimize(out.data());
  }
}

constexpr std::pair<int, int> window_sizes[] = {{640, 480}, {1440, 1080}, {2880, 2160}};

void sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : window_sizes) {
    for (int band : {0, 1}) b->Args({w, h, band});
  }
}

void whole_sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : window_sizes) b->Args({w, h, 0});
}

// As in a full screen under X: the picture into rows of the screen's pitch, then, while the
// scaler waits, another thread copies every row of the screen into a frame of its own, as the X
// server copies the shared segment into its frame buffer. The scaling's time is the
// benchmark's; the copy's, per picture, is "read_us". range(0), range(1): the picture's size;
// range(2): the screen's width.
template <typename Scaling>
void scale_then_read(benchmark::State& state) {
  const Picture picture;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int pitch = static_cast<int>(state.range(2));
  const size_t pixels = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  std::vector<uint32_t> out(pixels), frame(pixels);
  Scaling scaling;
  double read_seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scaling.scale({picture.frame.data(), &picture.colours}, width, height, out.data(), pitch);
    const auto scaled = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(scaled - start).count());
    std::thread([&] {
      const auto copy_start = std::chrono::steady_clock::now();
      std::memcpy(frame.data(), out.data(), pixels * sizeof(uint32_t));
      read_seconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - copy_start).count();
    }).join();
  }
  state.counters["read_us"] = 1e6 * read_seconds / static_cast<double>(state.iterations());
}

void screens(benchmark::internal::Benchmark* b) {
  b->Args({1440, 1080, 1920})->Args({1920, 1440, 2560})->Args({2880, 2160, 3840});
}

}  // namespace

BENCHMARK(scale<SharpScaling>)->Apply(sizes);
BENCHMARK(scale<NearestScaling>)->Apply(sizes);
BENCHMARK(memset_floor)->Apply(whole_sizes);
BENCHMARK(scale_then_read<SharpScaling>)->Apply(screens)->UseManualTime();
BENCHMARK(scale_then_read<NearestScaling>)->Apply(screens)->UseManualTime();

BENCHMARK_MAIN();
