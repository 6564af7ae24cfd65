#include "art/fixed_math.h"

#include <array>
#include <initializer_list>

namespace {

constexpr int64_t one_q30 = int64_t{1} << 30;
constexpr int64_t half_pi_q30 = 1686629713;  // pi / 2 x 2^30

// sin x for x in [0, pi/2] in Q30, by its Taylor series to the x^11 term (error below 1e-8).
int64_t sin_quadrant_q30(int64_t x) {
  const int64_t x2 = (x * x) >> 30;
  int64_t t = one_q30;
  for (int64_t k : {110, 72, 42, 20, 6}) t = one_q30 - ((x2 * t) >> 30) / k;
  return (x * t) >> 30;
}

// The 64 directions of the noise's gradients, unit vectors in Q14.
struct Direction {
  int32_t x, y;
};
const std::array<Direction, 64>& directions() {
  static const std::array<Direction, 64> table = [] {
    std::array<Direction, 64> t{};
    for (int32_t i = 0; i < 64; ++i) t[i] = {cos_q14(i << 10), sin_q14(i << 10)};
    return t;
  }();
  return table;
}

// The 0 to 65535 smoothstep weight of a Q16 fraction.
int64_t fade_q16(int64_t f) { return (f * f * (3 * 65536 - 2 * f)) >> 32; }

}  // namespace

int32_t sin_q14(int32_t angle) {
  const int32_t a = angle & 0xFFFF;
  const int32_t quadrant = a >> 14;
  int32_t r = a & 0x3FFF;
  if (quadrant & 1) r = 0x4000 - r;
  const int64_t s = sin_quadrant_q30((r * half_pi_q30) >> 14);
  const auto value = static_cast<int32_t>((s + (int64_t{1} << 15)) >> 16);
  return quadrant & 2 ? -value : value;
}

int32_t cos_q14(int32_t angle) { return sin_q14(angle + 0x4000); }

uint32_t isqrt(uint64_t n) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return static_cast<uint32_t>(root);
}

uint32_t hash_point(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int32_t value_noise(int32_t x256, int32_t y256, int32_t cell, int32_t size, uint32_t seed) {
  const int32_t period = size / cell;
  const int64_t cell256 = int64_t{cell} * 256;
  const int64_t x = ((x256 % (size * 256)) + size * 256) % (size * 256);
  const int64_t y = ((y256 % (size * 256)) + size * 256) % (size * 256);
  const auto i = static_cast<int32_t>(x / cell256);
  const auto j = static_cast<int32_t>(y / cell256);
  // Position inside the cell, Q16.
  const int64_t px = (x % cell256) * 65536 / cell256;
  const int64_t py = (y % cell256) * 65536 / cell256;
  // The dot product of a corner's gradient (a unit vector in one of 64 directions, Q14) with
  // the offset from that corner (Q16), in Q16.
  const auto corner = [&](int32_t ci, int32_t cj, int64_t dx, int64_t dy) {
    const Direction& g = directions()[hash_point(ci % period, cj % period, seed) >> 26];
    return (g.x * dx + g.y * dy) >> 14;
  };
  const int64_t fx = fade_q16(px);
  const int64_t fy = fade_q16(py);
  const int64_t top = corner(i, j, px, py) * (65536 - fx) + corner(i + 1, j, px - 65536, py) * fx;
  const int64_t bottom =
      corner(i, j + 1, px, py - 65536) * (65536 - fx) + corner(i + 1, j + 1, px - 65536, py - 65536) * fx;
  const int64_t n = ((top >> 16) * (65536 - fy) + (bottom >> 16) * fy) >> 16;  // about -0.7 to 0.7, Q16
  return clamp_int(static_cast<int32_t>(32768 + n * 3 / 4), 0, 65535);
}

int32_t fractal_noise(int32_t x256, int32_t y256, int32_t cell, int32_t size, int octaves,
                      uint32_t seed) {
  int64_t sum = 0;
  int64_t weight_sum = 0;
  int64_t weight = 1 << octaves;
  for (int o = 0; o < octaves && cell >= 1; ++o, cell /= 2, weight /= 2) {
    sum += value_noise(x256, y256, cell, size, seed + static_cast<uint32_t>(o)) * weight;
    weight_sum += weight;
  }
  if (weight_sum == 0) return 32768;  // no octave at all: the noise's middle level
  return static_cast<int32_t>(sum / weight_sum);
}
