// The machine's clock in a browser page: the page's monotonic clock (performance.now), and
// sleeps that hand the thread back to the browser until they end (page.js wakes it on time,
// to a fraction of a millisecond).
#include "pc/host.h"

#include <emscripten.h>

namespace {

constexpr double ns_per_ms = 1'000'000.0;

double machine_start_ms() {
  static const double start = emscripten_get_now();
  return start;
}

// Returns to the browser until its clock reads `deadline_ms`; always yields at least once.
EM_JS(void, page_sleep_until, (double deadline_ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.vantreHost.sleepUntil(deadline_ms, wakeUp); });
});

}  // namespace

int64_t machine_time_ns() {
  return static_cast<int64_t>((emscripten_get_now() - machine_start_ms()) * ns_per_ms);
}

void machine_sleep_until(int64_t t) {
  page_sleep_until(machine_start_ms() + static_cast<double>(t) / ns_per_ms);
}

// A page has one thread.
bool on_machine_thread() { return true; }
