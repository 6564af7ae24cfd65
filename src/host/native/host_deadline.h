#pragma once
// A time on the machine's clock as the absolute CLOCK_MONOTONIC time that timed system calls
// (clock_nanosleep, futex waits) take.
#include <cstdint>
#include <ctime>

timespec host_deadline(int64_t machine_t);
