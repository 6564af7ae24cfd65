// The demo with a count of the pictures it never shows, on standard error, after
// VANTRE_BENCH_SECONDS (default 1200) of show; then it presses Esc. A picture is copied to
// `screen` after each return of wait_frame and the display is observed straight after, where
// it shows the picture if a new raster frame has begun since its last observation: a picture
// copied within the raster frame of the one before it is never shown, and a tick that ended
// no wait brought no picture at all. The ticks themselves are counted too, where two fall into
// one raster frame: the frame clock's own share, before the foreground's wake-ups.
// VANTRE_BENCH_F12_PER_SECOND=N presses the screenshot key N times a second meanwhile (each a
// press of its own, so that each takes a shot), to show that the shots cost the show nothing.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "demo/frame_clock.h"
#include "demo/sequence.h"
#include "fx/frame_counter.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/key_queue.h"
#include "pc/machine.h"
#include "pc/raster.h"

extern "C" void __real__Z10wait_framev();
extern "C" void __real__Z11count_framev();

namespace {

constexpr int64_t ns_per_second = 1'000'000'000;

int64_t seconds_to_run = 1200;
int64_t f12_per_second = 0;
int64_t f12_presses = 0;
int64_t first_tick_at = -1;
int64_t previous_raster_frame = -1;
int32_t previous_tick = 0;
int64_t pictures = 0;
int64_t pictures_never_shown = 0;
int64_t ticks_without_picture = 0;
bool reported = false;
std::atomic<int64_t> ticks_sharing_a_frame{0};
int64_t previous_tick_frame = -1;  // the timer thread's

}  // namespace

extern "C" void __wrap__Z11count_framev() {
  const int64_t raster_frame = vga_raster_at(machine_time_ns()).frame;
  if (raster_frame == previous_tick_frame) ticks_sharing_a_frame.fetch_add(1);
  previous_tick_frame = raster_frame;
  __real__Z11count_framev();
}

extern "C" void __wrap__Z10wait_framev() {
  __real__Z10wait_framev();
  const int64_t now = machine_time_ns();
  const int32_t tick = frame_counter.load();
  const int64_t raster_frame = vga_raster_at(now).frame;
  if (first_tick_at < 0) {
    first_tick_at = now;
  } else {
    ++pictures;
    if (raster_frame == previous_raster_frame) ++pictures_never_shown;
    if (tick - previous_tick > 1) ticks_without_picture += tick - previous_tick - 1;
  }
  previous_raster_frame = raster_frame;
  previous_tick = tick;
  // The window takes the keys pushed here at its next observation, as it takes a real press.
  if (f12_per_second > 0 && (now - first_tick_at) * f12_per_second / ns_per_second >= f12_presses) {
    ++f12_presses;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = SDLK_F12;
      event.key.keysym.scancode = SDL_SCANCODE_F12;
      SDL_PushEvent(&event);
    }
  }
  if (!reported && now - first_tick_at >= seconds_to_run * ns_per_second) {
    reported = true;
    const int64_t raster_frames = raster_frame - vga_raster_at(first_tick_at).frame;
    std::fprintf(stderr,
                 "bench: in %lld s: pictures %lld, never shown %lld, ticks without a picture "
                 "%lld, raster frames %lld, ticks sharing a raster frame %lld, F12 presses "
                 "%lld\n",
                 static_cast<long long>(seconds_to_run), static_cast<long long>(pictures),
                 static_cast<long long>(pictures_never_shown),
                 static_cast<long long>(ticks_without_picture),
                 static_cast<long long>(raster_frames),
                 static_cast<long long>(ticks_sharing_a_frame.load()),
                 static_cast<long long>(f12_presses));
    queue_key(esc_key);
  }
}

int main(int argc, char** argv) {
  if (const char* seconds = std::getenv("VANTRE_BENCH_SECONDS")) {
    seconds_to_run = std::atoll(seconds);
  }
  if (const char* presses = std::getenv("VANTRE_BENCH_F12_PER_SECOND")) {
    f12_per_second = std::atoll(presses);
  }
  pc_boot();
  return demo_main(argc, argv);
}
