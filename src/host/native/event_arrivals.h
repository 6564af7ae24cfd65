#pragma once
// Whether SDL's event pump can find anything at an observation, so that one with nothing to
// take skips it. Under X11 a pump reads the X connection with several system calls and SDL's
// own work (about 30 us each time, at every refresh); the test instead asks SDL's queue,
// Xlib's queue (where a present's round trip leaves the events that came before its reply)
// and the connection itself, with one poll. The pump still runs after one that found events
// (an input method may answer a key a little later) and at least every 100 ms, for SDL's own
// timed work there (the screen saver kept off, focus changes settled). Under SDL's dummy and
// offscreen drivers nothing comes from outside: only SDL's queue is asked.
#include <SDL.h>

#include <cstdint>

class EventArrivals {
 public:
  // Watches the X connection of `window`, or SDL's queue alone under a driver that reads no
  // input; under any other video driver every test says yes.
  explicit EventArrivals(SDL_Window* window);

  // True when a pump at `now` may find an event or is due anyway.
  bool may_have_come(int64_t now) const;
  // A pump ran at `now` and took `taken` events.
  void pumped(int64_t now, int taken);

 private:
  static constexpr int64_t longest_gap_ns = 100'000'000;

  bool queue_only_ = false;    // a driver whose pump reads nothing from outside
  void* x_display_ = nullptr;  // Xlib's Display of SDL's X11 driver
  int x_connection_ = -1;
  int64_t last_pump_ns_ = 0;
  bool last_pump_took_ = true;
};
