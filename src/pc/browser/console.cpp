// The DOS console in a browser page: one queue of key codes, fed by the page's key presses
// (page.js turns them into codes), taken whenever the program observes the display.
#include "pc/console.h"

#include <emscripten.h>

#include <deque>

#include "pc/display.h"
#include "pc/key_queue.h"
#include "pc/machine_clock.h"

namespace {

constexpr int64_t idle_poll_ns = 10'000'000;  // how often a key wait looks without a window

std::deque<int> keys;

// The code of the next key the page holds, or -1.
EM_JS(int, page_take_key, (), { return Module.vantreHost.takeKey(); });

void take_page_keys() {
  for (int code = page_take_key(); code >= 0; code = page_take_key()) keys.push_back(code);
}

}  // namespace

void queue_key(int code) { keys.push_back(code); }

bool console_key_waiting() {
  display_observe();
  take_page_keys();
  return !keys.empty();
}

int console_read_key() {
  while (!console_key_waiting()) {
    const int64_t now = machine_time_ns();
    const int64_t refresh = display_next_observation();
    display_wait_until(refresh - now < idle_poll_ns ? refresh : now + idle_poll_ns);
  }
  const int code = keys.front();
  keys.pop_front();
  return code;
}

// There is no terminal to hand over.
void console_suspend() {}
void console_resume() {}
