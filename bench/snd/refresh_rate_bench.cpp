// How long snd_refresh_rate takes (it runs before the window opens), quiet and with four busy
// loops per core; the counter "exact" is 1 where it gave the model's 70086 milli-Hz.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "snd/snd.h"

namespace {

void measure(benchmark::State& state) {
  const auto busy_per_core = static_cast<unsigned>(state.range(0));
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (unsigned i = 0; i < busy_per_core * std::thread::hardware_concurrency(); ++i) {
    busy.emplace_back([&stop] {
      while (!stop.load(std::memory_order_relaxed)) {
      }
    });
  }
  int64_t exact = 0, runs = 0;
  for (auto _ : state) {
    exact += snd_refresh_rate() == 70086;
    ++runs;
  }
  stop = true;
  for (std::thread& thread : busy) thread.join();
  state.counters["exact"] = static_cast<double>(exact) / static_cast<double>(runs);
}

BENCHMARK(measure)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
