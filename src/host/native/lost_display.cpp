/*
 * Keeps a short list of closing steps and runs them when Xlib reports a broken connection. The
 * handler can only be installed once SDL's video driver is running, while steps may be registered
 * earlier or later, as the list is read when the loss happens.
 */
#include "host/native/lost_display.h"

#include <unistd.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "host/native/terminal.h"
#include "pc/exit_codes.h"
#include "snd/native/loaded_library.h"

namespace {

struct XDisplay;  // Xlib's Display, only passed through
using IoErrorHandler = int (*)(XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::array<void (*)(), 4> steps{};

[[noreturn]] int end_on_lost_display(XDisplay*) {
  std::printf("The display was lost: the connection to its X server is broken.\n");
  for (void (*step)() : steps) {
    if (step) step();
  }
  terminal_give_back();
  _exit(lost_display_exit_code);
}

}  // namespace

void watch_for_lost_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // The Xlib that SDL's X11 driver already uses: no library of our own is loaded.
  const auto set_handler =
      loaded_library_function<SetIoErrorHandler>("libX11.so.6", "XSetIOErrorHandler");
  if (set_handler) set_handler(end_on_lost_display);
}

void at_lost_display(void (*step)()) {
  // Slots fill from the front and are not cleared, so the first empty one ends the search. A step
  // already held is not added twice, and a fifth different one is dropped silently.
  for (auto& slot : steps) {
    if (slot == step) return;
    if (!slot) {
      slot = step;
      return;
    }
  }
}
