#pragma once
// The off-screen frame every effect draws into: 320 x 200 colour indices, row-major.
#include <cstdint>

extern uint8_t back_buffer[64000];
