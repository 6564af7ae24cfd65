// "skytile.bmp": the plane band's 256 x 256 texture, seamless both ways: sunset clouds as the
// band's water reflects them, lit from the far side (the sun is low over the horizon), with
// crimson sky between them. Texture rows count away from the viewer.
#include "art/art.h"
#include "art/fixed_math.h"
#include "art/picture.h"

namespace {

constexpr int size = 256;
constexpr uint32_t seed = 11;

// 0 below `low`, 65536 above `high`, smooth in between.
int32_t smoothstep(int32_t value, int32_t low, int32_t high) {
  const int64_t f = clamp_int(value, low, high) - low;
  const int64_t span = high - low;
  const int64_t q = f * 65536 / span;
  return static_cast<int32_t>((q * q * (3 * 65536 - 2 * q)) >> 32);
}

}  // namespace

std::vector<uint8_t> make_skytile_bmp() {
  std::vector<int32_t> densities(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      densities[y * size + x] = fractal_noise(x * 256, y * 256, 32, size, 6, seed);
  const auto density = [&](int x, int y) {
    return densities[(y & (size - 1)) * size + (x & (size - 1))];  // wraps with the tile
  };
  Picture picture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int32_t n = density(x, y);
      const int32_t cover = smoothstep(n, 26000, 36000);
      // Relief: the slopes that face the far side (rows counting up) catch the light.
      const int32_t slope = density(x, y - 2) - density(x, y + 2);
      const int32_t gap = 64 + (n - 20000) / 500;
      const int32_t cloud = 140 + (n - 30000) / 150 + slope / 120;
      const int32_t index = gap + static_cast<int32_t>((int64_t{cloud - gap} * cover) >> 16);
      picture.at(x, y) = static_cast<uint8_t>(clamp_int(index, 36, 250));
    }
  }
  return encode_bmp(picture);
}
