/*
 * Builds integers independently of host byte order.
 */
#include "gfx/little_endian.h"

uint32_t read_le(std::FILE* file, int32_t count) {
  uint32_t value = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The byte cast keeps EOF from setting higher bits.
    value |= static_cast<uint32_t>(static_cast<uint8_t>(std::fgetc(file))) << (8 * i);
  }
  return value;
}
