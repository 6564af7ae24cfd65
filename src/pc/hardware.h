#pragma once
// The stand-in PC's public facts: the numbers a DOS program and the machine under it share.
// The machine (pc/) implements them and the demo's code (gfx/, demo/) calls them by these
// names, where a DOS program would have spelled the same numbers out in its own source.
#include <cstdint>

// VGA ports.
constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;
constexpr uint16_t input_status_port = 0x3DA;  // input status register 1 (colour)

// Bits of input status register 1.
constexpr uint8_t status_display_disabled = 0x01;
constexpr uint8_t status_vertical_retrace = 0x08;

// The DAC: 256 entries of red, green and blue, each a 6-bit level 0..63.
constexpr int dac_entries = 256;
constexpr int palette_bytes = 3 * dac_entries;
constexpr uint8_t dac_level_mask = 0x3F;

// How every output shows a 6-bit DAC level: the 8-bit level round(level * 255 / 63).
constexpr uint8_t shown_level(uint8_t level) {
  return static_cast<uint8_t>((level * 259 + 33) >> 6);
}

// The video BIOS: INT 10h, AH = 00h sets the mode in AL; bit 7 of AL keeps the display memory.
constexpr int video_interrupt = 0x10;
constexpr uint8_t set_mode_function = 0x00;
constexpr uint8_t keep_memory_bit = 0x80;
constexpr uint8_t graphics_mode = 0x13;  // 320 x 200, 256 colours
constexpr uint8_t text_mode = 0x03;      // 80 x 25 colour text

// The console's codes of the keys that send no printable character.
constexpr int backspace_key = 8;
constexpr int tab_key = 9;
constexpr int enter_key = 13;
constexpr int esc_key = 27;
