// compose_frame, frame by frame over the ticks 0 to 4213 in order, as the demo composes them
// from a fresh start: the median, mean and largest time per frame and the number of
// allocations made inside the frame loop (it must be 0). And compose_frame_at, as a seek
// composes a tick's frame from nothing, for each of those ticks: the median, mean and largest
// time per frame. Then each effect alone. The data are read from $VANTRE_BENCH_DATA, else from the build's data
// directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "demo/compose_frame.h"
#include "demo/compose_tick.h"
#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/plane_band.h"
#include "fx/rotating_band.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

std::atomic<int64_t> allocations{0};

constexpr int32_t frames_per_pass = 4214;

ScenePictures load_data() {
  const char* from_environment = std::getenv("VANTRE_BENCH_DATA");
  build_sine_table();
  return load_show_data(from_environment ? from_environment : DEFAULT_DATA_DIR);
}

ScenePictures pictures;
using FrameTimes = std::array<double, frames_per_pass>;

void report_frame_times(benchmark::State& state, const FrameTimes& frame_us) {
  FrameTimes sorted = frame_us;
  std::nth_element(sorted.begin(), sorted.begin() + frames_per_pass / 2, sorted.end());
  state.counters["median_us"] = sorted[frames_per_pass / 2];
  state.counters["max_us"] = *std::max_element(frame_us.begin(), frame_us.end());
  double total_us = 0;
  for (double us : frame_us) total_us += us;
  state.counters["mean_us"] = total_us / frames_per_pass;
}

void compose_one_pass(benchmark::State& state) {
  static FrameTimes frame_us;
  int64_t allocations_in_loop = 0;
  for (auto _ : state) {
    start_scene();
    const int64_t allocations_before = allocations.load();
    for (int32_t tick = 0; tick < frames_per_pass; ++tick) {
      frame_counter.store(tick);
      const auto start = std::chrono::steady_clock::now();
      compose_frame(pictures);
      const auto end = std::chrono::steady_clock::now();
      frame_us[tick] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    allocations_in_loop += allocations.load() - allocations_before;
    benchmark::DoNotOptimize(back_buffer);
    benchmark::ClobberMemory();
  }
  report_frame_times(state, frame_us);  // the last pass
  state.counters["allocations"] = static_cast<double>(allocations_in_loop);
  if (allocations_in_loop != 0) state.SkipWithError("compose_frame allocated memory");
}
BENCHMARK(compose_one_pass)->Unit(benchmark::kMillisecond);

void compose_any_tick(benchmark::State& state) {
  static FrameTimes frame_us;
  for (auto _ : state) {
    for (int32_t tick = 0; tick < frames_per_pass; ++tick) {
      const auto start = std::chrono::steady_clock::now();
      compose_frame_at(pictures, tick);
      const auto end = std::chrono::steady_clock::now();
      frame_us[tick] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    benchmark::DoNotOptimize(back_buffer);
    benchmark::ClobberMemory();
  }
  report_frame_times(state, frame_us);
}
BENCHMARK(compose_any_tick)->Unit(benchmark::kMillisecond);

// Each effect alone over the most it ever draws, at the ticks of one turn of the band: the
// rotating band over all of the bands' rows, the plane band over all of its own, and the
// overlays (the scroll text and the logo) over the frame as it is.
void rotating_band_whole(benchmark::State& state) {
  int32_t tick = 0;
  for (auto _ : state) {
    frame_counter.store(tick++ & 511);
    draw_rotating_band(pictures.tile, 30, 170);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(rotating_band_whole)->Unit(benchmark::kMicrosecond);

void plane_band_whole(benchmark::State& state) {
  int32_t tick = 0;
  for (auto _ : state) {
    frame_counter.store(tick++ & 1023);
    draw_plane_band(pictures.sky, pictures.plane_map, 31, 170);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plane_band_whole)->Unit(benchmark::kMicrosecond);

void overlays(benchmark::State& state) {
  int32_t tick = 0;
  for (auto _ : state) {
    const int32_t t = tick++ % frames_per_pass;
    frame_counter.store(t);
    draw_overlays(pictures, t);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(overlays)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions. Not inlined, so that the compiler
// does not pair the malloc and free inside them with the new and delete of their callers.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  pictures = load_data();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
