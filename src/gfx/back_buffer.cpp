/*
 * Static storage, so the frame holds colour 0 until something draws.
 */
#include "gfx/back_buffer.h"

uint8_t back_buffer[frame_size];
