/*
 * Keeps the display's open, pause and shown-picture state, and leaves the window itself to the
 * host_display calls. Observing hands a newly begun refresh to the host. On any thread but the
 * machine's, observing does nothing and waiting is a plain sleep.
 */
#include "pc/display_core.h"

#include <limits>

#include "pc/dac.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/key_queue.h"
#include "pc/refresh_watch.h"
#include "pc/screen.h"

namespace {

struct DisplayCore {
  bool open = false;
  bool paused = false;
  RefreshWatch refreshes;
  ShownPicture shown;  // so that an unchanged picture is not drawn again
};

DisplayCore core;

// Another thread (the refresh-rate measurement made ahead) reads nothing of the core.
bool shown_here() { return on_machine_thread() && core.open; }

}  // namespace

void display_open() {
  if (core.open) return;
  host_display_open();
  core.open = true;
  core.refreshes.reset();
  core.shown.invalidate();
}

void display_close() {
  if (!core.open) return;
  core.open = false;
  core.paused = false;
  host_display_close();
}

void display_observe() {
  if (!shown_here()) return;
  const int64_t t = machine_time_ns();
  if (core.refreshes.observe(t)) host_display_refresh(t);
}

void display_wait_until(int64_t t) {
  for (;;) {
    // INT64_MAX when nothing is shown, so the loop sleeps once, to t. With refreshes at 10 and 20
    // and t = 15, it sleeps to 10, observes, sleeps to 15, observes and returns.
    const int64_t refresh = display_next_observation();
    machine_sleep_until(refresh < t ? refresh : t);
    display_observe();
    if (refresh >= t) return;
  }
}

int64_t display_next_observation() {
  if (!shown_here()) return std::numeric_limits<int64_t>::max();
  return core.refreshes.next_refresh();
}

bool display_picture_changed() { return core.shown.changed(screen, vga_dac()); }

bool display_take_picture(ChangedRows* rows) {
  // Read before take() makes this picture the shown one.
  const bool whole = core.shown.stale();
  core.shown.take(screen, vga_dac(), rows);
  return whole;
}

void display_redraw() { core.shown.invalidate(); }

void display_key(int code) {
  // Keys pressed during a pause are dropped, except Esc, which ends the pause and is queued as
  // well.
  if (core.paused && code != esc_key) return;
  if (code == esc_key) core.paused = false;
  queue_key(code);
}

void display_toggle_pause() { core.paused = !core.paused; }

bool display_paused() { return core.paused; }
