/*
 * Turns video mode calls into opening and closing the display, and machine time into BIOS ticks;
 * int86 and bios_tick_word also observe the display, so a loop on either keeps the picture
 * refreshed.
 */
#include "pc/bios.h"

#include <cstring>

#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/screen.h"
#include "pc/tick_poll.h"

namespace {

using Wide = __int128;

// The PIT's 1193182 Hz divided by 65536: tick k falls at k * 65536e9 / 1193182 ns.
constexpr int64_t pit_hz = 1'193'182;
constexpr int64_t tick_ns_numerator = int64_t{65'536} * 1'000'000'000;

// Rounds down. The product needs 128 bits: t * pit_hz passes the int64_t range after about two
// hours.
int64_t ticks_at(int64_t t) { return static_cast<int64_t>(Wide{t} * pit_hz / tick_ns_numerator); }

// Rounds up, so that ticks_at(tick_start(k)) is k: tick 1 falls at 54925401.15 ns and gives
// 54925402, as 54925401 would still count as tick 0.
int64_t tick_start(int64_t tick) {
  return static_cast<int64_t>((Wide{tick} * tick_ns_numerator + pit_hz - 1) / pit_hz);
}

void switch_mode(uint8_t al) {
  const uint8_t mode = al & ~keep_memory_bit;
  if (mode == graphics_mode) {
    if (!(al & keep_memory_bit)) {
      std::memset(screen, 0, sizeof screen);
      dac_load_default_palette();
    }
    display_open();
  }
  if (mode == text_mode) display_close();
}

}  // namespace

void int86(int number, const Registers& in, Registers& out) {
  const Registers call = in;  // `out` may be `in`
  if (number == video_interrupt && call.ah == set_mode_function) switch_mode(call.al);
  display_observe();
  out = call;
}

uint16_t bios_tick_word_at(int64_t t) { return static_cast<uint16_t>(ticks_at(t)); }

int64_t bios_next_tick(int64_t t) { return tick_start(ticks_at(t) + 1); }

uint16_t bios_tick_word() {
  thread_local TickPoll poll;
  display_observe();
  const TickPoll::Read read = poll.read(machine_time_ns());
  if (read.wait) display_wait_until(read.wake_at);
  return read.word;
}
