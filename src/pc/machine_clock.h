#pragma once
// The stand-in PC's clock: nanoseconds on the host's monotonic clock since the machine started
// (its first use, or pc_boot). The raster of the VGA and the BIOS tick count are functions of it.
#include <cstdint>

int64_t machine_time_ns();

// Sleeps until machine time `t` (returns at once when it has passed).
void machine_sleep_until(int64_t t);

// True on the thread that started the machine: the only one that drives the display.
bool on_machine_thread();
