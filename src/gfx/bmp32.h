#pragma once
// The 32-bit BMP reader and the repacking of its pixels to three bytes. Nothing in the show
// calls them, as in the original; they are kept, tested and fuzzed with the other readers.
#include <cstdint>
#include <cstdio>

#include "gfx/image.h"

// Reads an uncompressed 32-bit BMP into `image`: the file's width and height (a negative height,
// rows stored top row first, kept as it is) and its pixel data byte for byte, from the file's
// pixel-data offset, as many bytes as its image-size field gives (4 x width x |height| when that
// field is 0). The palette is left all zero. Returns the number of pixel bytes, or 0 on any
// failure, after two messages on standard output: the cause, then "Couldn't load %s!\n". A
// negative width and a size that does not fit 32 bits are refused like the other failures.
// After a failure `pixels` holds no buffer; a buffer it held before the call is never released.
uint32_t load_bmp32(const char* path, Image* image);

// The little-endian value of `count` (1 to 4) bytes at `offset`, a byte past the end of the file
// counting as 255; 0 when the position cannot be set. Leaves the file behind the bytes read.
uint32_t read_le_value(FILE* file, int32_t offset, int32_t count);

// Copies the first three bytes of each of width x height four-byte pixels to three-byte pixels,
// in order; `destination` may be `source` itself. A product of 0 or less does nothing.
void pack_pixels(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);
