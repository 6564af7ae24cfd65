#include "pc/console.h"

#include <deque>

#include "pc/display_core.h"
#include "pc/host.h"
#include "pc/key_queue.h"

namespace {

std::deque<int> keys;

}  // namespace

void queue_key(int code) { keys.push_back(code); }

bool console_key_waiting() {
  display_observe();
  host_keys_take();
  if (keys.empty()) host_keys_wait(machine_time_ns());
  return !keys.empty();
}

// Sleeps in the host's wait for keys; with the graphics shown it wakes at every refresh to
// show them and take the display's keys.
int console_read_key() {
  for (;;) {
    display_observe();
    host_keys_take();
    if (!keys.empty()) break;
    host_keys_wait(display_next_observation());
  }
  const int code = keys.front();
  keys.pop_front();
  return code;
}

void console_suspend() { host_keys_give_back(); }

void console_resume() { host_keys_take_back(); }
