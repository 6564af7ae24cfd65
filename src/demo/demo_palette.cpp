// demo_palette: a piecewise-linear run through fixed key entries, from black through
// blue-violet, purple, crimson, red, orange and yellow to white. Built at compile time so the
// table is plain static data; integer rounding only, so it is the same everywhere.
#include "demo/demo_palette.h"

#include <array>
#include <cstddef>

namespace {

struct Key {
  int index;
  int red, green, blue;
};

constexpr Key keys[] = {
    {1, 25, 14, 91},     {16, 54, 16, 68},    {32, 83, 16, 52},    {64, 136, 15, 36},
    {96, 193, 34, 25},   {128, 221, 79, 49},  {160, 249, 128, 60}, {192, 250, 191, 30},
    {224, 245, 221, 152}, {254, 252, 251, 242}, {255, 255, 255, 255},
};

// Moves from `from` towards `to` by num / den of the way, rounded to nearest; to the nearest integer, halves away from zero.
constexpr int lerp(int from, int to, int num, int den) {
  const int scaled = (to - from) * num * 2;
  const int rounded = scaled >= 0 ? (scaled + den) / (2 * den) : -((-scaled + den) / (2 * den));
  return from + rounded;
}

constexpr std::array<uint8_t, 768> build() {
  std::array<uint8_t, 768> table{};  // entry 0 stays black
  for (std::size_t k = 0; k + 1 < std::size(keys); ++k) {
    const Key& a = keys[k];
    const Key& b = keys[k + 1];
    const int span = b.index - a.index;
    for (int i = a.index; i <= b.index; ++i) {
      table[3 * i + 0] = static_cast<uint8_t>(lerp(a.red, b.red, i - a.index, span));
      table[3 * i + 1] = static_cast<uint8_t>(lerp(a.green, b.green, i - a.index, span));
      table[3 * i + 2] = static_cast<uint8_t>(lerp(a.blue, b.blue, i - a.index, span));
    }
  }
  return table;
}

}  // namespace

constinit const std::array<uint8_t, 768> demo_palette = build();
