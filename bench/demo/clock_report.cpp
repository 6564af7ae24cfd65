// The demo with a reporter of its frame clock on standard error: "bench: first tick" when
// frame_counter first moves, then, 60 s later, the ticks counted, the ticks the rate asks
// for, the frames copied and the ticks at which no new frame was copied.
// BENCH_WINDOW=WxH or BENCH_WINDOW=fullscreen sets the window the show opens, BENCH_SCALING
// its scaling mode.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "demo/frame_clock.h"
#include "demo/sequence.h"
#include "fx/frame_counter.h"
#include "pc/machine.h"
#include "snd/snd.h"
#include "viewer/display_options.h"

extern "C" void __real__Z10wait_framev();
extern "C" int __real__Z23snd_set_timer_callbacksjiPFvvES0_S0_(uint32_t, int, SndCallback,
                                                                 SndCallback, SndCallback);

namespace {

constexpr int report_seconds = 60;

std::atomic<uint32_t> tick_rate;  // milli-Hz, as the demo asked the sound system
std::atomic<int64_t> frames_copied;
std::atomic<int64_t> ticks_without_frame;
int32_t last_frame_tick = 0;  // foreground only

// The renderer of the show's window, or "window-surface" where it draws on the window's surface. Read
// off the main thread, once the window is up and stays so: a bench's shortcut.
const char* renderer_name() {
  for (uint32_t id = 1; id < 64; ++id) {
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(id));
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) return info.name;
  }
  return "window-surface";
}

void report_clock() {
  // Polled: the frame clock wakes its waiter through a futex of its own, not atomic notify.
  while (frame_counter.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto first_tick = std::chrono::steady_clock::now();
  const int32_t first_count = frame_counter.load();
  const int64_t first_frames = frames_copied.load();
  const int64_t first_missed = ticks_without_frame.load();
  std::fprintf(stderr, "bench: first tick, renderer %s\n", renderer_name());
  std::this_thread::sleep_until(first_tick + std::chrono::seconds(report_seconds));
  const int32_t ticks = frame_counter.load() - first_count;
  std::fprintf(stderr,
               "bench: in %d s: ticks %d, rate x time %.1f, frames copied %lld, "
               "ticks without a new frame %lld\n",
               report_seconds, ticks, report_seconds * tick_rate.load() / 1000.0,
               static_cast<long long>(frames_copied.load() - first_frames),
               static_cast<long long>(ticks_without_frame.load() - first_missed));
}

}  // namespace

extern "C" void __wrap__Z10wait_framev() {
  __real__Z10wait_framev();
  const int32_t now = frame_counter.load();
  if (last_frame_tick != 0 && now - last_frame_tick > 1)
    ticks_without_frame += now - last_frame_tick - 1;
  last_frame_tick = now;
  ++frames_copied;
}

extern "C" int __wrap__Z23snd_set_timer_callbacksjiPFvvES0_S0_(uint32_t rate, int sync,
                                                                 SndCallback first,
                                                                 SndCallback second,
                                                                 SndCallback third) {
  tick_rate = rate;
  return __real__Z23snd_set_timer_callbacksjiPFvvES0_S0_(rate, sync, first, second, third);
}

int main(int argc, char** argv) {
  if (const char* window = std::getenv("BENCH_WINDOW")) {
    DisplayOptions& options = display_options();
    options.fullscreen = std::string_view(window) == "fullscreen";
    if (!options.fullscreen) options.window = parse_window_size(window);
  }
  if (const char* scaling = std::getenv("BENCH_SCALING")) {
    display_options().scaling = parse_scaling_mode(scaling).value_or(ScalingMode::sharp);
  }
  pc_boot();
  std::thread(report_clock).detach();
  return demo_main(argc, argv);
}
