// "tile.bmp": the rotating band's 64 x 64 tile, seamless when repeated: a raised golden ring
// around a dome in the middle and raised diamonds on the corners (whole where four tiles
// meet) over a low crimson ground with a faint weave, all embossed by a light from the top
// left.
#include "art/art.h"
#include "art/fixed_math.h"
#include "art/picture.h"

namespace {

constexpr int size = 64;

// A smooth bump of height 256 at distance 0 that falls to 0 at `radius` (units of 1/16 px).
int bump(int distance16, int radius16) {
  if (distance16 >= radius16) return 0;
  const int64_t f = int64_t{radius16 - distance16} * 256 / radius16;  // 0 to 256
  return static_cast<int>(f * f * (3 * 256 - 2 * f) / 65536);
}

// The surface's height, 0 to about 256, at a point in 1/16 pixel, repeating every tile.
int height16(int x16, int y16) {
  const int period = size * 16;
  const int x = ((x16 % period) + period) % period;
  const int y = ((y16 % period) + period) % period;
  // The ring around the tile's centre.
  const int64_t dx = x - 32 * 16, dy = y - 32 * 16;
  const int r = static_cast<int>(isqrt(static_cast<uint64_t>(dx * dx + dy * dy)));
  const int ring_radius = 19 * 16, ring_half_width = 7 * 16;
  const int ring = bump(r > ring_radius ? r - ring_radius : ring_radius - r, ring_half_width);
  // The diamonds on the corners: flat tops with bevelled sides.
  const int cx = x < period / 2 ? x : period - x;  // distances to the nearest corner
  const int cy = y < period / 2 ? y : period - y;
  const int l1 = cx + cy;
  const int diamond = clamp_int((14 * 16 - l1) * 256 / (5 * 16), 0, 230);
  // A dome in the ring's middle.
  const int dome = bump(r, 10 * 16) * 7 / 8;
  // The ground's weave: gentle ridges along both diagonals.
  const int weave = (sin_q14((x + y) * 64 * 8) + sin_q14((x - y) * 64 * 8)) / 1024;  // -32 to 32
  const int ground = 24 + weave / 2;
  int h = ground;
  if (ring > h) h = ring;
  if (diamond > h) h = diamond;
  if (dome > h) h = dome;
  return h;
}

}  // namespace

std::vector<uint8_t> make_tile_bmp() {
  Picture tile(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int x16 = x * 16 + 8, y16 = y * 16 + 8;  // the pixel's centre
      const int h = height16(x16, y16);
      // Slope towards the bottom right over one pixel: positive where the surface faces the
      // top-left light.
      const int slope = height16(x16 + 8, y16) - height16(x16 - 8, y16) +
                        height16(x16, y16 + 8) - height16(x16, y16 - 8);
      const int index = 40 + h * 170 / 256 + slope * 3 / 2;
      tile.at(x, y) = static_cast<uint8_t>(clamp_int(index, 8, 254));
    }
  }
  return encode_bmp(tile);
}
