#include "pc/ports.h"

#include "pc/dac.h"
#include "pc/display.h"
#include "pc/machine_clock.h"
#include "pc/vga.h"

namespace {

constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;
constexpr uint16_t input_status_port = 0x3DA;
constexpr uint8_t floating_bus = 0xFF;

// A read that would give the same value as this thread's previous read sleeps until the
// value next changes and gives the new value, read at that instant: a polling loop sees the
// values the hardware would show it, in order, and wakes four times a frame. The value is
// the one at the change, not at the wake-up, so a late wake-up cannot skip the 64 us retrace.
// A thread the host does not run through a whole retrace misses it, as a program would that
// was not polling then.
uint8_t read_input_status() {
  thread_local int previous = -1;
  display_observe();
  int64_t t = machine_time_ns();
  if (vga_status_at(t) == previous) {
    t = vga_next_status_change(t);
    display_wait_until(t);
  }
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
