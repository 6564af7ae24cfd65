#include "fx/rotating_band.h"

#include <bit>
#include <cstring>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

static_assert(std::endian::native == std::endian::little, "texels are stored eight to a word");

void draw_rotating_band(const Image* tile, int32_t first_row, int32_t end_row) {
  const int32_t t = frame_counter.load();
  // Angle and zoom; the index arithmetic wraps like 32-bit registers do.
  const int32_t p = sine_lookup(static_cast<int32_t>(2 * int64_t{t} - 256));  // -cos
  const int32_t q = sine_lookup(static_cast<int32_t>(2 * int64_t{t}));        // sin
  const int32_t z = sine_lookup(t) + 191;

  // Three corners of the band in texture space, 1/256 texel units, then 16.16 fixed point.
  const int32_t a_u = -p * z * 256;
  const int32_t a_v = q * z * 256;
  const int32_t b_u = (-p * z + 3 * p * z) * 256;
  const int32_t b_v = (q * z + 3 * q * z) * 256;
  const int32_t c_u = (-p * z + 2 * q * z) * 256;
  const int32_t c_v = (q * z - 2 * p * z) * 256;

  // Steps over the full screen's width and height, truncated toward zero.
  const int32_t du = (b_u - a_u) / frame_width;
  const int32_t dv = (b_v - a_v) / frame_width;
  const int32_t ru = (c_u - a_u) / frame_height;
  const int32_t rv = (c_v - a_v) / frame_height;

  const uint8_t* texture = tile->pixels;
  int32_t su = a_u;
  int32_t sv = a_v;
  for (int32_t row = first_row; row < end_row; ++row) {
    // The row's texel offsets first, in a loop the compiler runs on vectors of 32-bit lanes:
    // bits 16 to 21 of v, moved down to bits 6 to 11, are the texture row times 64.
    uint32_t offsets[frame_width];
    int32_t u = su;
    int32_t v = sv;
    for (int32_t x = 0; x < frame_width; ++x) {
      u += du;  // the step comes before the fetch: the corner itself is never sampled
      v += dv;
      offsets[x] = static_cast<uint32_t>(((v >> 10) & (63 << 6)) | ((u >> 16) & 63));
    }
    // Then the texels, eight to a store: byte i of a little-endian word is pixel x + i.
    uint8_t* out = back_buffer + row * frame_width;
    for (int32_t x = 0; x < frame_width; x += 8) {
      const uint32_t* at = offsets + x;
      const uint64_t eight =
          uint64_t{texture[at[0]]} | uint64_t{texture[at[1]]} << 8 | uint64_t{texture[at[2]]} << 16 |
          uint64_t{texture[at[3]]} << 24 | uint64_t{texture[at[4]]} << 32 | uint64_t{texture[at[5]]} << 40 |
          uint64_t{texture[at[6]]} << 48 | uint64_t{texture[at[7]]} << 56;
      std::memcpy(out + x, &eight, 8);
    }
    su += ru;
    sv += rv;
  }
}
