// What seeking costs before any point is built, on the demo's module at the default settings:
// the search for the song's period (once, when the music has played 80 s or at the first seek)
// and a player rendered from the start, as a first seek makes it: to 80 s, the furthest before
// the search, and to the end of the song's first loop, the furthest after it.
//   seek_points_bench DATA_DIR [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "snd/native/module_player.h"
#include "snd/native/song_period.h"

namespace {

std::vector<uint8_t> module;
constexpr PlayerSettings settings{44100, 0, XMP_INTERP_LINEAR, 0};

void BM_PeriodSearch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(find_song_period(module, settings));
}
BENCHMARK(BM_PeriodSearch)->Unit(benchmark::kMillisecond);

// A player from the start to state.range(0) ms of music.
void BM_PlayerFromTheStart(benchmark::State& state) {
  for (auto _ : state) {
    xmp_context player = start_player(module, settings);
    render_and_drop(player, settings, state.range(0) * settings.rate / 1000);
    xmp_free_context(player);
  }
}
BENCHMARK(BM_PlayerFromTheStart)->Arg(80'000)->Arg(122'880)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: seek_points_bench DATA_DIR [benchmark options]\n");
    return 2;
  }
  std::ifstream in(std::string(argv[1]) + "/people2.xm", std::ios::binary);
  module.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (module.empty()) {
    std::fprintf(stderr, "seek_points_bench: no people2.xm in %s\n", argv[1]);
    return 1;
  }
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
