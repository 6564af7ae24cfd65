#pragma once
// The readers' little-endian file values, assembled from single bytes, the first byte lowest.
#include <cstdint>
#include <cstdio>

// The value of the next `count` (1 to 4) bytes of `file`. A byte past the end of the file
// counts as 255: the end-of-file value of the character read, taken as a byte.
uint32_t read_le(std::FILE* file, int32_t count);
