/*
 * Routes port bytes to the DAC and the status register, with the poll state and last read time
 * kept per thread. A status read observes the display before the poll begins, so a polling loop
 * also keeps the picture current.
 */
#include "pc/ports.h"

#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/status_poll.h"

namespace {

constexpr uint8_t floating_bus = 0xFF;

thread_local int64_t last_read_at = 0;

uint8_t read_input_status() {
  thread_local StatusPoll poll;
  display_observe();
  const StatusPoll::Read read = poll.begin(machine_time_ns());
  if (read.wait) display_wait_until(read.shown_at);
  // Records the time the poll chose, not when the thread woke.
  last_read_at = read.shown_at;
  return poll.end(read, machine_time_ns());
}

}  // namespace

void outp(uint16_t port, uint8_t value) {
  if (port == dac_write_index_port) dac_set_write_index(value);
  if (port == dac_data_port) dac_write_data(value);
}

uint8_t inp(uint16_t port) {
  if (port == input_status_port) return read_input_status();
  last_read_at = machine_time_ns();
  return floating_bus;
}

int64_t last_port_read_time() { return last_read_at; }
