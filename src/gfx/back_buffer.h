#pragma once
// The off-screen frame every effect draws into: 320 x 200 colour indices, row-major.
#include <cstdint>

#include "pc/frame_size.h"

extern uint8_t back_buffer[frame_size];
