#include "pc/ports.h"

#include <algorithm>

#include "pc/dac.h"
#include "pc/display.h"
#include "pc/hardware.h"
#include "pc/machine_clock.h"
#include "pc/raster.h"

namespace {

constexpr uint8_t floating_bus = 0xFF;

// How far a polling loop may run behind the raster clock after the host woke it late.
constexpr int64_t longest_lag_ns = 100'000'000;  // about 7 frames

// A read that would give the same value as this thread's previous read sleeps until the
// value next changes and gives the new value, read at that instant: a polling loop sees the
// values the hardware would show it, in order, and wakes four times a frame.
// The time the host takes beyond that instant to wake the thread (its lag) is not the
// program's: a read made at once after it goes on from the change, so a late wake-up cannot
// make a loop miss the 64 us retrace, and the loop catches up one change a read. The program's
// own time between reads pays the lag off at the same rate: after any pause of its own longer
// than the lag, a read sees the register as it is.
uint8_t read_input_status() {
  thread_local int previous = -1;
  thread_local int64_t lag = 0;
  thread_local int64_t returned_at = 0;
  display_observe();
  const int64_t now = machine_time_ns();
  int64_t t = now - std::max<int64_t>(0, lag - (now - returned_at));
  if (vga_status_at(t) == previous) {
    t = vga_next_status_change(t);
    display_wait_until(t);
  }
  returned_at = machine_time_ns();
  lag = std::min(returned_at - t, longest_lag_ns);
  previous = vga_status_at(t);
  return static_cast<uint8_t>(previous);
}

}  // namespace

void outp(uint16_t port, uint8_t value) {
  if (port == dac_write_index_port) dac_set_write_index(value);
  if (port == dac_data_port) dac_write_data(value);
}

uint8_t inp(uint16_t port) {
  if (port == input_status_port) return read_input_status();
  return floating_bus;
}
