#include "fx/rotating_band.h"

#include <bit>
#include <cstring>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

static_assert(std::endian::native == std::endian::little, "texels are stored eight to a word");

void draw_rotating_band(const Image* tile, int32_t first_row, int32_t end_row) {
  if (end_row <= first_row) return;  // the split at the top, as for 842 ticks in 2048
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

  // The steps a row takes to each column, (x + 1) x du and (x + 1) x dv, in 16-bit halves.
  // The lower halves are kept less 32768, as signed numbers, for the comparison below.
  int16_t u_low[frame_width], v_low[frame_width];
  uint16_t u_high[frame_width], v_high[frame_width];
  uint32_t u_step = 0;
  uint32_t v_step = 0;
  for (int32_t x = 0; x < frame_width; ++x) {
    u_step += static_cast<uint32_t>(du);  // the step comes before the fetch: the corner
    v_step += static_cast<uint32_t>(dv);  // itself is never sampled
    u_low[x] = static_cast<int16_t>(static_cast<int32_t>(u_step & 0xFFFF) - 32768);
    v_low[x] = static_cast<int16_t>(static_cast<int32_t>(v_step & 0xFFFF) - 32768);
    u_high[x] = static_cast<uint16_t>(u_step >> 16);
    v_high[x] = static_cast<uint16_t>(v_step >> 16);
  }

  const uint8_t* texture = tile->pixels;
  int32_t su = a_u;
  int32_t sv = a_v;
  for (int32_t row = first_row; row < end_row; ++row) {
    // The row's texel offsets first, in a loop the compiler runs on vectors of 16-bit lanes.
    // A coordinate's bits 16 to 21 are those of the sum of the upper halves and the carry out
    // of the lower ones, which comes when the step's lower half is above 65535 less the row
    // start's: a signed comparison once both are less 32768.
    const auto su_high = static_cast<uint16_t>(static_cast<uint32_t>(su) >> 16);
    const auto sv_high = static_cast<uint16_t>(static_cast<uint32_t>(sv) >> 16);
    const auto u_carry_above = static_cast<int16_t>(32767 - static_cast<int32_t>(su & 0xFFFF));
    const auto v_carry_above = static_cast<int16_t>(32767 - static_cast<int32_t>(sv & 0xFFFF));
    uint16_t offsets[frame_width];
    for (int32_t x = 0; x < frame_width; ++x) {
      const int32_t column = (su_high + u_high[x] + (u_low[x] > u_carry_above)) & 63;
      const int32_t texture_row = (sv_high + v_high[x] + (v_low[x] > v_carry_above)) & 63;
      offsets[x] = static_cast<uint16_t>(texture_row << 6 | column);
    }
    // Then the texels, eight to a store: byte i of a little-endian word is pixel x + i.
    uint8_t* out = back_buffer + row * frame_width;
    for (int32_t x = 0; x < frame_width; x += 8) {
      const uint16_t* at = offsets + x;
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
