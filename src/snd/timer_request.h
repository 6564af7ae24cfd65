#pragma once
// What snd_set_timer_callbacks takes, on every host: a rate of 1 Hz to 1 kHz in milli-Hz, and
// free-running ticks only (no display sync).
#include <cstdint>

#include "snd/errors.h"

constexpr uint32_t lowest_timer_rate = 1000;      // 1 Hz
constexpr uint32_t highest_timer_rate = 1000000;  // 1 kHz

// SndError::ok when the timer can keep `rate` with `sync`, else the reason it cannot.
constexpr SndError timer_request_error(uint32_t rate, int sync) {
  if (sync) return SndError::timer_sync;
  if (rate < lowest_timer_rate || rate > highest_timer_rate) return SndError::timer_rate;
  return SndError::ok;
}

// snd_set_timer_callbacks' checks: true when an `initialised` sound system can keep `rate` with
// `sync`; else false, with the reason recorded as the last error.
inline bool timer_request_accepted(bool initialised, uint32_t rate, int sync) {
  if (!initialised) return snd_fail(SndError::not_initialised);
  const SndError refused = timer_request_error(rate, sync);
  return refused == SndError::ok || snd_fail(refused);
}
