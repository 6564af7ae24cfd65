#pragma once
// Byte-wide port I/O of the stand-in PC. Implemented ports: 0x3C8 (DAC write index),
// 0x3C9 (DAC data), 0x3DA (input status 1). Other ports read 0xFF and ignore writes.
#include <cstdint>

#include "pc/hardware.h"

void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);
