#include "pc/console.h"

#include "pc/display_core.h"
#include "pc/host.h"
#include "pc/key_queue.h"

bool console_key_waiting() {
  display_observe();
  host_keys_take();
  if (!key_queued()) host_keys_wait(machine_time_ns());
  return key_queued();
}

// Sleeps in the host's wait for keys; with the graphics shown it wakes at every refresh to
// show them and take the display's keys.
int console_read_key() {
  for (;;) {
    display_observe();
    host_keys_take();
    if (key_queued()) return take_queued_key();
    host_keys_wait(display_next_observation());
  }
}

void console_suspend() { host_keys_give_back(); }

void console_resume() { host_keys_take_back(); }
