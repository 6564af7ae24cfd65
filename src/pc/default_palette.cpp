#include "pc/default_palette.h"

namespace {

using Palette = std::array<uint8_t, palette_bytes>;

constexpr uint8_t sixteen_colours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Nine blocks of 24 hues from entry 32 on: three intensities, each at three saturations.
// A block's five levels run from its low (L0) to its high (L4) component value.
constexpr uint8_t block_levels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

constexpr int first_hue_entry = 32;
constexpr int hues_per_block = 24;

// Hue j of a block walks the colour circle blue, magenta, red, yellow, green, cyan in six
// steps of four: in each step one component rises (up) or falls (down) while one stays at
// the low level and one at the high level.
void set_hue(uint8_t* rgb, const uint8_t* levels, int j) {
  const int step = j / 4;
  const int p = j % 4;
  const uint8_t lo = levels[0];
  const uint8_t hi = levels[4];
  const uint8_t up = levels[p];
  const uint8_t down = levels[4 - p];
  const uint8_t hues[6][3] = {{up, lo, hi},   {hi, lo, down}, {hi, up, lo},
                              {down, hi, lo}, {lo, hi, up},   {lo, down, hi}};
  for (int c = 0; c < 3; ++c) rgb[c] = hues[step][c];
}

Palette build_default_palette() {
  Palette palette{};  // entries 248..255 stay black
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) palette[i * 3 + c] = sixteen_colours[i][c];
    for (int c = 0; c < 3; ++c) palette[(16 + i) * 3 + c] = greys[i];
  }
  for (int k = 0; k < 9; ++k) {
    for (int j = 0; j < hues_per_block; ++j) {
      set_hue(&palette[(first_hue_entry + k * hues_per_block + j) * 3], block_levels[k], j);
    }
  }
  return palette;
}

}  // namespace

const Palette& default_palette() {
  static const Palette palette = build_default_palette();
  return palette;
}
