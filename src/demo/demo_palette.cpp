// demo_palette: a smooth run through fixed key entries, from black through blue-violet,
// purple, crimson, red, orange and yellow to white. Each component follows a monotone cubic
// curve through the keys (Fritsch-Carlson tangents: no overshoot, flat where a component
// turns), so the ramp has no kinks at the keys. Built at compile time in integer arithmetic,
// so the table is plain static data and the same everywhere.
#include "demo/demo_palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

struct Key {
  int index;
  int level[3];  // red, green, blue
};

constexpr Key keys[] = {
    {1, {25, 14, 91}},     {16, {54, 16, 68}},     {32, {83, 16, 52}},    {64, {136, 15, 36}},
    {96, {193, 34, 25}},   {128, {221, 79, 49}},   {160, {249, 128, 60}}, {192, {250, 191, 30}},
    {224, {245, 221, 152}}, {254, {252, 251, 242}}, {255, {255, 255, 255}},
};
constexpr std::size_t key_count = std::size(keys);

// The slope of one component between keys k and k + 1, in levels per entry, Q16.
constexpr int64_t secant(std::size_t k, int c) {
  return (int64_t{keys[k + 1].level[c] - keys[k].level[c]} << 16) /
         (keys[k + 1].index - keys[k].index);
}

// The curve's slope at key k, Q16: the one-sided secant at the ends, 0 where the component
// turns, else the weighted harmonic mean of the secants on both sides (which keeps the
// curve within the levels of the two keys around it).
constexpr int64_t tangent(std::size_t k, int c) {
  if (k == 0) return secant(0, c);
  if (k == key_count - 1) return secant(k - 1, c);
  const int64_t d0 = secant(k - 1, c), d1 = secant(k, c);
  if ((d0 < 0) != (d1 < 0) || d0 == 0 || d1 == 0) return 0;
  const int64_t h0 = keys[k].index - keys[k - 1].index, h1 = keys[k + 1].index - keys[k].index;
  return 3 * (h0 + h1) * d0 * d1 / ((2 * h1 + h0) * d1 + (h1 + 2 * h0) * d0);
}

// The cubic Hermite curve between keys k and k + 1 at s entries past key k, rounded to the
// nearest level: y h^3 = (2s^3 - 3s^2 h + h^3) y0 + (s^3 - 2s^2 h + s h^2) h m0
//                      + (3s^2 h - 2s^3) y1 + (s^3 - s^2 h) h m1.
constexpr uint8_t hermite(std::size_t k, int c, int64_t s) {
  const int64_t h = keys[k + 1].index - keys[k].index;
  const int64_t y0 = int64_t{keys[k].level[c]} << 16, y1 = int64_t{keys[k + 1].level[c]} << 16;
  const int64_t m0 = tangent(k, c), m1 = tangent(k + 1, c);
  const int64_t s2 = s * s, s3 = s2 * s, h2 = h * h, h3 = h2 * h;
  const int64_t num = (2 * s3 - 3 * s2 * h + h3) * y0 + (s3 - 2 * s2 * h + s * h2) * h * m0 +
                      (3 * s2 * h - 2 * s3) * y1 + (s3 - s2 * h) * h * m1;
  const int64_t den = h3 << 16;
  const int64_t level = num >= 0 ? (2 * num + den) / (2 * den) : 0;
  return static_cast<uint8_t>(level > 255 ? 255 : level);
}

// Luma by the weights of ITU-R BT.601, in thousandths.
constexpr int luma(const std::array<uint8_t, 768>& table, int i) {
  return 299 * table[3 * i] + 587 * table[3 * i + 1] + 114 * table[3 * i + 2];
}

constexpr bool is_key(int i) {
  for (const Key& key : keys)
    if (key.index == i) return true;
  return false;
}

constexpr std::array<uint8_t, 768> build() {
  std::array<uint8_t, 768> table{};  // entry 0 stays black
  for (std::size_t k = 0; k + 1 < key_count; ++k)
    for (int i = keys[k].index; i <= keys[k + 1].index; ++i)
      for (int c = 0; c < 3; ++c) table[3 * i + c] = hermite(k, c, i - keys[k].index);
  // Where rounding lets one component fall a level a step before the others rise enough to
  // make up for it, the fall waits for the next entry, so that brightness never falls.
  for (int i = 1; i < 256; ++i) {
    if (is_key(i)) continue;
    for (int c : {1, 0, 2}) {  // heaviest component first
      if (luma(table, i) >= luma(table, i - 1)) break;
      if (table[3 * i + c] < table[3 * (i - 1) + c]) table[3 * i + c] = table[3 * (i - 1) + c];
    }
  }
  return table;
}

}  // namespace

constinit const std::array<uint8_t, 768> demo_palette = build();
