#pragma once
// The BIOS services the demo uses: the video BIOS mode switch and the timer tick word.
#include <cstdint>

struct Registers {
  uint8_t ah = 0;
  uint8_t al = 0;
};

// Raises software interrupt `number` with the given registers. Only INT 10h, AH = 00h (set
// video mode: 0x13 opens the graphics window, 0x03 returns to the terminal) is implemented.
void int86(int number, const Registers& in, Registers& out);

// The low word of the BIOS tick count at 0040:006C: counts at 1193182 / 65536 Hz from program
// start, 16 bits, wrapping. Read-only.
uint16_t bios_tick_word();

// The tick word at machine time t (pc/host.h), and the time of the first tick after t.
uint16_t bios_tick_word_at(int64_t t);
int64_t bios_next_tick(int64_t t);
