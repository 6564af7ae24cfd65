#include "fx/cache_fill.h"

void bring_into_cache(const uint8_t* bytes, int64_t count) {
  const volatile uint8_t* line = bytes;  // volatile: each read is made, though nothing uses it
  for (int64_t i = 0; i < count; i += 64) (void)line[i];
}
