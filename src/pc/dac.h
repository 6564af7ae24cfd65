#pragma once
// The VGA DAC: its write side, as ports 0x3C8 / 0x3C9 and the video BIOS drive it, and the
// entries as the display reads them.
#include <cstdint>

// 0x3C8: sets the write index and restarts at the entry's red component.
void dac_set_write_index(uint8_t index);

// 0x3C9: stores the low 6 bits as the next component; after blue the index moves on by one,
// from 255 to 0.
void dac_write_data(uint8_t value);

// What the video BIOS loads on a mode set: the default 256-colour palette from entry 0.
void dac_load_default_palette();

// The 256 entries, red, green, blue, 6-bit levels (0..63).
const uint8_t* vga_dac();
