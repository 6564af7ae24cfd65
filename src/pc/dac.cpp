/*
 * Keeps the palette as one flat array of red, green, blue bytes, which the display reads in place
 * and port writes fill one component at a time.
 */
#include "pc/dac.h"

#include <array>

#include "pc/default_palette.h"
#include "pc/hardware.h"

namespace {

struct Dac {
  std::array<uint8_t, palette_bytes> entries{};
  uint8_t write_index = 0;
  int component = 0;  // 0 red, 1 green, 2 blue
};

Dac dac;

}  // namespace

const uint8_t* vga_dac() { return dac.entries.data(); }

void dac_set_write_index(uint8_t index) {
  dac.write_index = index;
  dac.component = 0;
}

void dac_write_data(uint8_t value) {
  // Index 255 with component 2 gives byte 767, the last one.
  dac.entries[dac.write_index * 3 + dac.component] = value & dac_level_mask;
  if (++dac.component == 3) {
    dac.component = 0;
    ++dac.write_index;  // uint8_t: 255 wraps to 0
  }
}

void dac_load_default_palette() {
  dac.entries = default_palette();
  dac_set_write_index(0);
}
