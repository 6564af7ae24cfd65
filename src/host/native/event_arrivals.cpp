#include "host/native/event_arrivals.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cstring>

#include "snd/native/loaded_library.h"

namespace {

using EventsQueued = int (*)(Display*, int);

// Xlib's XEventsQueued of the library SDL's X11 driver already uses.
EventsQueued events_queued() {
  static const auto queued = loaded_library_function<EventsQueued>("libX11.so.6", "XEventsQueued");
  return queued;
}

// The drivers whose pump reads no input: every event they have, SDL queued itself (the
// dummy driver's evdev variant reads the input devices, so it is not one of them).
bool reads_no_input(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

}  // namespace

EventArrivals::EventArrivals(SDL_Window* window) {
  queue_only_ = reads_no_input(SDL_GetCurrentVideoDriver());
  if (queue_only_) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (!events_queued()) return;
  x_display_ = info.info.x11.display;
  x_connection_ = ConnectionNumber(info.info.x11.display);
}

bool EventArrivals::may_have_come(int64_t now) const {
  if (!(queue_only_ || x_display_) || last_pump_took_ || now - last_pump_ns_ >= longest_gap_ns)
    return true;
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  if (queue_only_) return false;
  if (events_queued()(static_cast<Display*>(x_display_), QueuedAlready) > 0) return true;
  pollfd connection{x_connection_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;  // readable, closed or failed: the pump finds out
}

void EventArrivals::pumped(int64_t now, int taken) {
  last_pump_ns_ = now;
  last_pump_took_ = taken > 0;
}
