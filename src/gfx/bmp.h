#pragma once
// The 8-bit BMP reader.
#include <cstdint>
#include <cstdio>

#include "gfx/image.h"

// Reads an uncompressed 8-bit bottom-up BMP into `image` and prints its report line. On any
// failure prints one line and ends the process with exit code 1.
void load_bmp(const char* path, Image* image);

// The reader behind load_bmp: writes the report line and any error line to `messages` and
// returns false on failure (with no pixel buffer left in `image`) instead of exiting.
bool read_bmp(const char* path, Image* image, FILE* messages);

// Reads `count` bytes one at a time and drops them; no end-of-file test.
void skip_bytes(FILE* file, int32_t count);
