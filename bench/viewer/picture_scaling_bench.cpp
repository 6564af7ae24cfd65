// The CPU scalers at the window's and the full screens' sizes: a whole new picture, and one of
// which a band of rows changed (the show redraws the rows that changed).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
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

void sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{640, 480}, {1440, 1080}, {2880, 2160}}) {
    for (int band : {0, 1}) b->Args({w, h, band});
  }
}

}  // namespace

BENCHMARK(scale<SharpScaling>)->Apply(sizes);
BENCHMARK(scale<NearestScaling>)->Apply(sizes);

BENCHMARK_MAIN();
