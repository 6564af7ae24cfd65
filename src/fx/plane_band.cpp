#include "fx/plane_band.h"

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

int32_t interlace_phase = 0;

void draw_plane_band(const Image* sky, const uint8_t* map, int32_t first_row, int32_t end_row) {
  interlace_phase = interlace_phase == 0 ? 1 : 0;
  const int32_t first_drawn = first_row + interlace_phase;

  // The bob: the shift s / 8, rounded toward minus infinity by the arithmetic shift.
  const int32_t s = sine_lookup(frame_counter.load());
  int32_t map_row = ((first_drawn * 65536 + s * 8192) >> 16) - 10;

  const uint8_t* texture = sky->pixels;
  for (int32_t row = first_drawn; row < end_row; row += 2, map_row += 2) {
    const uint8_t* entry = map + map_row * plane_map_row_bytes;
    uint8_t* out = back_buffer + row * frame_width;
    for (int32_t x = 0; x < frame_width; ++x, entry += 3) {
      const int32_t t = frame_counter.load();  // afresh for every pixel, as the original does
      // Unsigned sum: only the low 8 bits matter, and it cannot overflow.
      const uint32_t column = (entry[0] + static_cast<uint32_t>(t)) & 255u;
      const uint32_t texture_row = static_cast<uint32_t>(entry[1] + (t >> 3)) & 255u;
      const uint32_t texel = texture[texture_row * 256 + column];
      out[x] = static_cast<uint8_t>((texel * entry[2]) >> 8);
    }
  }
}
