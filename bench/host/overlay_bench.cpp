// The on-screen display on the CPU path, in a 640 x 480 window surface with the picture
// sharp-scaled: nothing over it, a message, three lines (a screenshot's note while paused) or
// the key help: a present as the surface presenter makes it (the overlay's rows taken off,
// the changed rows scaled, the boxes blended over), and the overlay's own step alone, which is
// all it adds where every screen row changed anyway, as in the show. Each is given as the
// share of a core it takes at 70.086 presents a second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/native/surface_overlay.h"
#include "pc/frame_size.h"
#include "viewer/display_geometry.h"
#include "viewer/picture_scaling.h"
#include "viewer/screen_overlay.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr double presents_per_second = 70.086;

OverlayContent content_of(int64_t which) {
  switch (which) {
    case 1: return {{"volume 90%"}, false};
    case 2:
      return {{"paused", "vantre-20261224-081512-tick-001234.png", "in /home/viewer/Pictures/vantre"},
              false};
    case 3: return {{}, true};
    default: return {};
  }
}

// range(0): what is over the picture (0 nothing, 1 a message, 2 three lines, 3 the key help);
// range(1): the screen rows that changed and are scaled: 0 all (the show's usual frame), 1 a
// band of 40, 2 none (the overlay's step alone).
void present(benchmark::State& state) {
  std::array<uint8_t, frame_size> frame{};
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint32_t>(i * 0x010307);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  const PictureLayout layout = picture_layout(width, height, ScalingMode::sharp, PixelAspect::four_by_three);
  ScreenOverlay overlay;
  overlay.set(content_of(state.range(0)));
  SurfaceOverlay step;
  SharpScaling sharp;
  ChangedRows changed{};
  for (int r = 0; r < frame_height; ++r)
    changed[static_cast<size_t>(r)] = state.range(1) == 0 || (state.range(1) == 1 && r >= 80 && r < 120);
  const bool scaled = state.range(1) < 2;
  const int pitch = surface->pitch / 4;
  uint32_t* out = static_cast<uint32_t*>(surface->pixels) + layout.target.y * pitch + layout.target.x;
  const IndexedPicture picture{frame.data(), &colours};
  sharp.scale(picture, layout.target.width, layout.target.height, out, pitch);
  for (auto _ : state) {
    const std::vector<OverlayBox>& boxes = overlay.boxes(width, height);
    ChangedRows redrawn = changed;
    step.uncover(surface, layout, boxes, &redrawn);
    if (scaled) sharp.scale(picture, layout.target.width, layout.target.height, out, pitch, &redrawn);
    step.cover(surface, boxes);
    benchmark::DoNotOptimize(surface->pixels);
  }
  // The time a present takes, as a share of the second in which 70.086 of them come.
  state.counters["core_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / (100 * presents_per_second),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SDL_FreeSurface(surface);
}

BENCHMARK(present)
    ->ArgNames({"over", "rows"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
