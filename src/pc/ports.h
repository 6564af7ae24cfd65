#pragma once
// Byte-wide port I/O of the stand-in PC. Implemented ports: 0x3C8 (DAC write index),
// 0x3C9 (DAC data), 0x3DA (input status 1). Other ports read 0xFF and ignore writes.
#include <cstdint>

#include "pc/hardware.h"

void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);

// The machine time of this thread's last inp: for 0x3DA the raster time whose status it gave,
// where the machine read it, however late the host woke the thread for it. A poll that times
// what it reads by this clock times it as on a machine whose program nothing interrupts.
int64_t last_port_read_time();
