#pragma once
// The show's only clock: advanced once per timer tick by the timer callback, read afresh by
// the foreground at every use.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> frame_counter;
