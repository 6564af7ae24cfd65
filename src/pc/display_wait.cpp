// The display's wait, the same on every host: sleep to each refresh on the way to t and observe it.
#include "pc/display.h"
#include "pc/machine_clock.h"

void display_wait_until(int64_t t) {
  for (;;) {
    const int64_t refresh = display_next_observation();
    machine_sleep_until(refresh < t ? refresh : t);
    display_observe();
    if (refresh >= t) return;
  }
}
