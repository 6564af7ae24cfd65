#pragma once
// Integer sound synthesis: every routine uses integer arithmetic only, so the samples come out
// bit-identical with every compiler and machine. Levels are Q16 (65536 = full scale) unless
// named otherwise; phases are 32-bit, 2^32 to the turn.
#include <cstdint>
#include <vector>

namespace synth {

constexpr int32_t unit = 1 << 16;

// sin(2 pi phase / 2^32) in Q16.
int32_t sine(uint32_t phase);

// Fixed-seed xorshift generator.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t next_bits();
  int32_t next() { return static_cast<int32_t>(next_bits() >> 15) - unit; }  // -unit..unit-1

 private:
  uint32_t state_;
};

// Phase step per sample of a tone of `millihertz` at `rate` samples a second.
uint32_t phase_step(int64_t millihertz, int rate);

// An exponential fall from `unit`: its level is multiplied by exp(-1 / tau) each step,
// approximated as 1 - 1 / tau with tau in samples.
class Decay {
 public:
  Decay(int64_t tau_samples, int32_t start = unit);
  int32_t level() const { return static_cast<int32_t>(level_ >> 14); }
  void step() { level_ = (level_ * factor_) >> 30; }

 private:
  int64_t level_;   // Q30
  int64_t factor_;  // Q30
};

// One-pole low-pass; the coefficient approximates 1 - exp(-2 pi fc / rate).
class LowPass {
 public:
  LowPass(int cutoff_hz, int rate);
  int32_t run(int32_t x) {
    state_ += ((static_cast<int64_t>(x) - state_) * coefficient_) >> 16;
    return static_cast<int32_t>(state_);
  }

 private:
  int64_t coefficient_;
  int64_t state_ = 0;
};

// The input less its one-pole low-passed self.
class HighPass {
 public:
  HighPass(int cutoff_hz, int rate) : low_(cutoff_hz, rate) {}
  int32_t run(int32_t x) { return x - low_.run(x); }

 private:
  LowPass low_;
};

// x * y in Q16.
inline int32_t mul(int32_t x, int32_t y) { return static_cast<int32_t>((static_cast<int64_t>(x) * y) >> 16); }

// A soft saturation of x (Q16) that bends toward +-2/3 unit: x - x^3/3 within +-unit.
int32_t soft_clip(int32_t x);

// One partial of a loop: `cycles` whole turns over the loop's length, a Q16 amplitude and a
// starting phase.
struct Partial {
  int64_t cycles;
  int32_t amplitude;
  uint32_t phase = 0;
};

// Adds the partials into `out` over `length` samples of a loop that repeats seamlessly;
// `length` is a power of two.
void add_partials(std::vector<int64_t>& out, int length, const std::vector<Partial>& partials);

// Scales to a peak of `peak` (1..32767) with rounding to the nearest, ties away from zero.
std::vector<int16_t> to_pcm(const std::vector<int64_t>& signal, int peak);

}  // namespace synth
