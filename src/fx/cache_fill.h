#pragma once
// Bringing a picture's bytes into the cache before an effect reads them out of order.
#include <cstdint>

// Reads one byte of every 64-byte line of bytes[0 .. count - 1], in order. Between two frames
// the effects' pictures leave the caches; read in order they come back as one stream, where
// the effect's own reads, in the order of its pixels, would wait for them one line at a time.
void bring_into_cache(const uint8_t* bytes, int64_t count);
