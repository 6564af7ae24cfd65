/*
 * Atomic, so a timer thread can advance it during reads.
 */
#include "fx/frame_counter.h"

std::atomic<int32_t> frame_counter{0};
