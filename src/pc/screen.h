#pragma once
// The mode 13h frame buffer at 0xA0000.
#include <cstdint>

#include "pc/frame_size.h"

// 320 x 200 colour indices, row-major; the display shows it through the DAC.
extern uint8_t screen[frame_size];
