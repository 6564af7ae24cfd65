#include "fx/plane_band.h"

#include <bit>
#include <cstring>

#include "fx/cache_fill.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

static_assert(std::endian::native == std::endian::little, "an entry's first two bytes are read as one");

int32_t interlace_phase = 0;

namespace {

// The texture offsets of tick t beside each byte of a map row: the column offset at an entry's
// first byte, the row offset at its second, nothing at its brightness.
void place_offsets(uint8_t (&offsets)[plane_map_row_bytes], int32_t t) {
  for (int32_t i = 0; i < plane_map_row_bytes; i += 3) {
    offsets[i] = static_cast<uint8_t>(t);
    offsets[i + 1] = static_cast<uint8_t>(t >> 3);
    offsets[i + 2] = 0;
  }
}

// One row at the offsets placed for one tick. The offsets are added to the whole map row at
// once in bytes, which wrap at 256 as the texture's coordinates do; then an entry's column and
// row, read as one little-endian word, are the texel's offset row x 256 + column. Four pixels
// a turn of the loop: its own count and step would cost as much as a pixel's work.
void draw_row(uint8_t* out, const uint8_t* entry, const uint8_t* texture,
              const uint8_t (&offsets)[plane_map_row_bytes]) {
  uint8_t moved[plane_map_row_bytes];
  for (int32_t i = 0; i < plane_map_row_bytes; ++i)
    moved[i] = static_cast<uint8_t>(entry[i] + offsets[i]);
#pragma GCC unroll 4
  for (int32_t x = 0; x < frame_width; ++x) {
    uint16_t texel_offset;
    std::memcpy(&texel_offset, moved + 3 * x, 2);
    const uint32_t texel = texture[texel_offset];
    out[x] = static_cast<uint8_t>((texel * moved[3 * x + 2]) >> 8);
  }
}

// One row with frame_counter read afresh for every pixel.
void draw_row_afresh(uint8_t* out, const uint8_t* entry, const uint8_t* texture) {
  for (int32_t x = 0; x < frame_width; ++x, entry += 3) {
    const int32_t t = frame_counter.load();
    // Unsigned sum: only the low 8 bits matter, and it cannot overflow.
    const uint32_t column = (entry[0] + static_cast<uint32_t>(t)) & 255u;
    const uint32_t texture_row = static_cast<uint32_t>(entry[1] + (t >> 3)) & 255u;
    const uint32_t texel = texture[texture_row * 256 + column];
    out[x] = static_cast<uint8_t>((texel * entry[2]) >> 8);
  }
}

}  // namespace

void draw_plane_band(const Image* sky, const uint8_t* map, int32_t first_row, int32_t end_row) {
  interlace_phase = interlace_phase == 0 ? 1 : 0;
  const int32_t first_drawn = first_row + interlace_phase;

  // The bob: the shift s / 8, rounded toward minus infinity by the arithmetic shift.
  const int32_t s = sine_lookup(frame_counter.load());
  int32_t map_row = ((first_drawn * 65536 + s * 8192) >> 16) - 10;

  // The texels are fetched in no order: the texture and the map rows the call reads are read
  // in order first.
  if (first_drawn < end_row) {
    bring_into_cache(sky->pixels, 256 * 256);
    for (int32_t row = first_drawn, m = map_row; row < end_row; row += 2, m += 2)
      bring_into_cache(map + m * plane_map_row_bytes, plane_map_row_bytes);
  }

  // Every pixel takes the counter as it is when the pixel is drawn. A row is drawn with the
  // value read before it, and the counter is read again after it. When the two agree, the
  // counter held that value all along: while a frame is composed it changes only by the
  // timer's increments (seeking and the capture store it on this thread, between frames), and
  // it would take 2^32 of them to come back to a value. So every pixel got what a read of its
  // own would have given. When they differ, the row is drawn again with a read per pixel.
  const uint8_t* texture = sky->pixels;
  uint8_t offsets[plane_map_row_bytes];
  int32_t offsets_tick = frame_counter.load();
  place_offsets(offsets, offsets_tick);
  for (int32_t row = first_drawn; row < end_row; row += 2, map_row += 2) {
    const uint8_t* entry = map + map_row * plane_map_row_bytes;
    uint8_t* out = back_buffer + row * frame_width;
    const int32_t t = frame_counter.load();
    if (t != offsets_tick) {
      offsets_tick = t;
      place_offsets(offsets, t);
    }
    draw_row(out, entry, texture, offsets);
    if (frame_counter.load() != t) draw_row_afresh(out, entry, texture);
  }
}
