/*
 * Defines the one frame buffer, zero-filled at start as static storage.
 */
#include "pc/screen.h"

uint8_t screen[frame_size];
