// The keys of a browser page (page.js turns them into codes), taken whenever the program
// observes the display or waits for a key. There is no terminal to hand over.
#include <emscripten.h>

#include "host/browser/page_seek.h"
#include "pc/display_core.h"
#include "pc/host.h"
#include "pc/key_queue.h"

namespace {

constexpr int64_t idle_poll_ns = 10'000'000;  // how often a key wait looks without a window

// The code of the next key the page holds, or -1.
EM_JS(int, page_take_key, (), { return Module.vantreHost.takeKey(); });

}  // namespace

// A seek the page asked for is carried out here too, where the frame loop tests for a key.
void host_keys_take() {
  take_page_seek();
  for (int code = page_take_key(); code >= 0; code = page_take_key()) queue_key(code);
}

// The page's keys come in while the thread is handed back to the browser: the wait sleeps to
// the next refresh, or for idle_poll_ns at most.
void host_keys_wait(int64_t until) {
  const int64_t now = machine_time_ns();
  if (until <= now) return;
  display_wait_until(until - now < idle_poll_ns ? until : now + idle_poll_ns);
}

void host_keys_give_back() {}
void host_keys_take_back() {}
