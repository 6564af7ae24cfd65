#pragma once
// Builds one whole frame in back_buffer from frame_counter.
#include <cstdint>

void compose_frame();
void reveal_wipe(int32_t t);
