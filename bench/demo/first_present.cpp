// The program, launcher's options and all, with the wall-clock time of its window's first
// present on standard error ("bench: first present at SECONDS.NANOSECONDS, renderer NAME"), for
// first-present.sh. The presents are seen by wrapping SDL's two calls at link time: the
// program's own code is unchanged.
#include <SDL.h>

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

namespace {

std::atomic<bool> presented{false};

void note_first_present(const char* renderer) {
  if (presented.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "bench: first present at %lld.%09ld, renderer %s\n",
               static_cast<long long>(now.tv_sec), now.tv_nsec, renderer);
}

}  // namespace

extern "C" int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
  const int result = __real_SDL_UpdateWindowSurface(window);
  note_first_present("window-surface");
  return result;
}

extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
  __real_SDL_RenderPresent(renderer);
  SDL_RendererInfo info;
  note_first_present(SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown");
}

int main(int argc, char** argv) {
  LaunchOptions options = parse_options(argc, argv);
  take_settings(options);
  enter_data_folder(options.data_folder);
  pc_boot();
  return demo_main(static_cast<int>(options.demo_arguments.size()) - 1,
                   options.demo_arguments.data());
}
