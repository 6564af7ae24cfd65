#pragma once
// Integer maths for the generator, so that every picture comes out the same on every machine:
// a sine of a fraction of a turn, a square root, a hash and seamless value noise.
#include <cstdint>

// Angles in 65536ths of a turn (only the low 16 bits count); results scaled by 16384,
// rounded to nearest.
int32_t sin_q14(int32_t angle);
int32_t cos_q14(int32_t angle);

// The largest integer whose square is at most n.
uint32_t isqrt(uint64_t n);

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t hash_point(int32_t x, int32_t y, uint32_t seed);

// Smooth gradient noise over a square of `size` texels that repeats every `size` texels both ways,
// with lattice cells of `cell` texels (cell divides size). Coordinates are in 256ths of a
// texel; the result lies in 0 to 65535.
int32_t value_noise(int32_t x256, int32_t y256, int32_t cell, int32_t size, uint32_t seed);

// value_noise summed over `octaves` octaves from `cell` down, each half the cell and half the
// weight of the one before, while the cell is a texel or more; the result lies in 0 to 65535,
// and is the middle level 32768 when no octave is summed (octaves 0, or cell under 1).
int32_t fractal_noise(int32_t x256, int32_t y256, int32_t cell, int32_t size, int octaves,
                      uint32_t seed);

constexpr int32_t clamp_int(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}
