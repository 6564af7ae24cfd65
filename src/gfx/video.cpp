#include "gfx/video.h"

#include <cstring>

#include "pc/bios.h"
#include "pc/hardware.h"
#include "pc/ports.h"

namespace {

constexpr int entry_bytes = 3;
constexpr int fade_passes = 256;

}  // namespace

void set_video_mode(uint8_t mode) {
  Registers registers;
  registers.ah = set_mode_function;
  registers.al = mode;
  int86(video_interrupt, registers, registers);
}

void set_palette_6bit(const uint8_t* palette) {
  outp(dac_write_index_port, 0);
  for (int i = 0; i < palette_bytes; ++i) outp(dac_data_port, palette[i]);
}

void set_palette(const uint8_t* palette) {
  outp(dac_write_index_port, 0);
  for (int i = 0; i < palette_bytes; ++i) outp(dac_data_port, palette[i] >> 2);
}

// Entry 0 stays; entries 1..255 move down one place, entry 1 going round to 255.
void rotate_palette(uint8_t* palette) {
  uint8_t first[entry_bytes];
  std::memcpy(first, palette + entry_bytes, entry_bytes);
  for (int i = entry_bytes; i < palette_bytes - entry_bytes; ++i) {
    palette[i] = palette[i + entry_bytes];
  }
  std::memcpy(palette + palette_bytes - entry_bytes, first, entry_bytes);
  set_palette_6bit(palette);
}

// Lets a retrace in progress pass, then returns as the next one begins.
void wait_retrace() {
  while (inp(input_status_port) & status_vertical_retrace) {
  }
  while (!(inp(input_status_port) & status_vertical_retrace)) {
  }
}

// Every component above 0 falls by one 8-bit step a refresh, on a copy of the palette.
void fade_out(const uint8_t* palette) {
  uint8_t working[palette_bytes];
  std::memcpy(working, palette, palette_bytes);
  for (int pass = 0; pass < fade_passes; ++pass) {
    for (uint8_t& component : working) {
      if (component > 0) --component;
    }
    wait_retrace();
    set_palette(working);
  }
}

// Elapsed ticks are counted modulo 65536, so a wait across the word's wrap ends on time.
void wait_ticks(int32_t ticks) {
  const uint16_t start = bios_tick_word();
  uint16_t now = start;
  while (static_cast<uint16_t>(now - start) < ticks) now = bios_tick_word();
}
