#pragma once
// A tick period as an exact fraction of nanoseconds, and the times of the ticks it spaces.
#include <chrono>
#include <cstdint>

struct SndTickPeriod {
  uint64_t numerator;  // numerator / denominator nanoseconds
  uint64_t denominator;
};

// The period of `rate` milli-Hz (nonzero).
constexpr SndTickPeriod period_of_rate(uint32_t rate) { return {1'000'000'000'000u, rate}; }

// The time from the base to tick `n`, exact to the nanosecond (rounded down).
constexpr std::chrono::nanoseconds tick_offset(uint64_t n, SndTickPeriod period) {
  const unsigned __int128 scaled = static_cast<unsigned __int128>(n) * period.numerator;
  return std::chrono::nanoseconds(static_cast<int64_t>(scaled / period.denominator));
}

// The number of the latest tick due `elapsed` after the base (0 before the first).
constexpr uint64_t ticks_due(std::chrono::nanoseconds elapsed, SndTickPeriod period) {
  if (elapsed.count() <= 0) return 0;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(elapsed.count()) * period.denominator;
  uint64_t n = static_cast<uint64_t>(scaled / period.numerator);
  while (tick_offset(n + 1, period) <= elapsed) ++n;  // the offsets round down: one step at most
  return n;
}

// The sample of a `rate` Hz stream that is playing when tick `n` falls due, both counted from
// the same start: floor(n periods x rate).
constexpr int64_t sample_of_tick(uint64_t n, SndTickPeriod period, int rate) {
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(n) * period.numerator * static_cast<unsigned>(rate);
  return static_cast<int64_t>(scaled / (static_cast<unsigned __int128>(period.denominator) *
                                        1'000'000'000u));
}
