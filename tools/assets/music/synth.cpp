/*
 * Makes and shapes sound in fixed point. A quarter-wave series fills a sine table once, and tones
 * look it up by the top bits of a 32-bit phase. Loops are summed in 64 bits with no care for
 * level, as to_pcm scales such sums to 16 bits by their own peak.
 */
#include "music/synth.h"

#include <algorithm>
#include <array>

namespace synth {

namespace {

constexpr int table_bits = 14;
constexpr int table_size = 1 << table_bits;
constexpr int64_t q30 = int64_t{1} << 30;
constexpr int64_t half_pi_q30 = 1686629713;  // pi / 2 * 2^30

// sin(x) for x in [0, pi/2], Q30, by its Taylor series to x^11 in Horner form (error < 1e-7).
int64_t quarter_sine_q30(int64_t x) {
  const int64_t x2 = (x * x) >> 30;
  int64_t t = q30;
  // Each divisor is a product of neighbours, 110 = 10 * 11 down to 6 = 2 * 3, so the factorials
  // build up from the innermost term.
  for (int64_t d : {110, 72, 42, 20, 6}) t = q30 - ((x2 * t) >> 30) / d;
  return (x * t) >> 30;
}

const std::array<int32_t, table_size>& sine_table() {
  static const std::array<int32_t, table_size> table = [] {
    std::array<int32_t, table_size> t{};
    constexpr int quarter = table_size / 4;
    for (int i = 0; i <= quarter; ++i) {
      const int64_t s = quarter_sine_q30(half_pi_q30 * i / quarter);
      const int32_t value = static_cast<int32_t>((s + (1 << 13)) >> 14);
      t[i] = value;
      t[table_size / 2 - i] = value;
      // At i = 0 this index would be table_size, one past the end.
      if (i > 0) t[table_size - i] = -value;
      t[table_size / 2 + i] = -value;
    }
    return t;
  }();
  return table;
}

}  // namespace

int32_t sine(uint32_t phase) { return sine_table()[phase >> (32 - table_bits)]; }

uint32_t Noise::next_bits() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

uint32_t phase_step(int64_t millihertz, int rate) {
  return static_cast<uint32_t>((millihertz << 32) / (int64_t{rate} * 1000));
}

// A tau below 1 counts as 1, which makes the factor 0 and silences the level at the first step.
Decay::Decay(int64_t tau_samples, int32_t start)
    : level_(int64_t{start} << 14), factor_(q30 - q30 / std::max<int64_t>(tau_samples, 1)) {}

LowPass::LowPass(int cutoff_hz, int rate) {
  const int64_t w = int64_t{cutoff_hz} * 6283 / 1000;  // 2 pi fc
  coefficient_ = (w << 16) / (rate + w);
}

int32_t soft_clip(int32_t x) {
  const int32_t c = std::clamp(x, -unit, unit);
  // The slope is 0 at the clamp, so the curve meets its flat ends without a corner: 65536 gives
  // 65536 - 21845 = 43691.
  return c - mul(mul(c, c), c) / 3;
}

void add_partials(std::vector<int64_t>& out, int length, const std::vector<Partial>& partials) {
  if (out.size() < static_cast<size_t>(length)) out.resize(length);
  int shift = 0;
  while ((1 << shift) < length) ++shift;
  for (const Partial& p : partials) {
    const uint64_t cycles = static_cast<uint64_t>(p.cycles) % static_cast<uint64_t>(length);
    for (int i = 0; i < length; ++i) {
      // With length 8 and 3 cycles, sample 3 is 9 % 8 = 1, shifted by 29 to an eighth of a turn.
      const uint32_t phase = static_cast<uint32_t>(((cycles * i) % length) << (32 - shift)) + p.phase;
      out[i] += static_cast<int64_t>(p.amplitude) * sine(phase);
    }
  }
}

std::vector<int16_t> to_pcm(const std::vector<int64_t>& signal, int peak) {
  // Starting at 1 keeps silence from dividing by zero.
  int64_t top = 1;
  for (int64_t s : signal) top = std::max(top, s < 0 ? -s : s);
  std::vector<int16_t> pcm(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    const int64_t scaled = signal[i] * peak;
    const int64_t rounded = ((scaled < 0 ? -scaled : scaled) + top / 2) / top;
    pcm[i] = static_cast<int16_t>(scaled < 0 ? -rounded : rounded);
  }
  return pcm;
}

}  // namespace synth
