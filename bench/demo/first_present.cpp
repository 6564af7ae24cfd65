// The program, launcher's options and all, with the wall-clock times of its window's presents on
// standard error, for first-present.sh: "bench: window shown at SECONDS.NANOSECONDS" for the
// black of a window opened ahead of the mode set, "bench: first present at
// SECONDS.NANOSECONDS, renderer NAME" for the first picture after it. The presents and the
// mode set's opening of the display are seen by wrapping their calls at link time: the
// program's own code is unchanged. Under X11 the window's own image is presented with the
// flush after its puts; those two presents wait here for the X server's answer, as SDL's
// window surface does after each update, so that both ways count the server's work.
#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <ctime>

#include "demo/sequence.h"
#include "host/native/launch_settings.h"
#include "launch/data_folder.h"
#include "launch/options.h"
#include "pc/machine.h"

extern "C" int __real_SDL_UpdateWindowSurface(SDL_Window* window);
extern "C" void __real_SDL_RenderPresent(SDL_Renderer* renderer);
extern "C" void __real__Z17host_display_openv();
extern "C" int __real_XFlush(Display* display);

namespace {

std::atomic<bool> display_opened{false};
std::atomic<bool> shown_ahead{false};
std::atomic<bool> presented{false};

void print_time(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "bench: %s at %lld.%09ld", what, static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}

void note_present(const char* renderer) {
  if (!display_opened) {
    if (shown_ahead.exchange(true)) return;
    print_time("window shown");
    std::fprintf(stderr, "\n");
    return;
  }
  if (presented.exchange(true)) return;
  print_time("first present");
  std::fprintf(stderr, ", renderer %s\n", renderer);
}

}  // namespace

// host_display_open(): the mode set opens the display.
extern "C" void __wrap__Z17host_display_openv() {
  __real__Z17host_display_openv();
  display_opened = true;
}

extern "C" int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
  const int result = __real_SDL_UpdateWindowSurface(window);
  note_present("window-surface");
  return result;
}

// The X11 image's flush, the program's only one.
extern "C" int __wrap_XFlush(Display* display) {
  const int result = __real_XFlush(display);
  if (!presented) {
    XSync(display, False);
    note_present("x11-image");
  }
  return result;
}

extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
  __real_SDL_RenderPresent(renderer);
  SDL_RendererInfo info;
  note_present(SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown");
}

int main(int argc, char** argv) {
  LaunchOptions options = parse_options(argc, argv);
  take_settings(options);
  enter_data_folder(options.data_folder);
  pc_boot();
  return demo_main(static_cast<int>(options.demo_arguments.size()) - 1,
                   options.demo_arguments.data());
}
