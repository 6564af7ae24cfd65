// "pisara.dat": the plane band's lookup map, a floor seen in perspective from a camera that
// looks level at it, receding up the screen towards a horizon just above the rows the band
// reads. Each entry names the floor point under its pixel (texture column = lateral
// position, texture row = depth) and a brightness that falls with the point's distance.
#include <cstdint>
#include <vector>

#include "art/art.h"
#include "art/fixed_math.h"

namespace {

constexpr int map_columns = 320;
constexpr int map_rows = 200;
constexpr int horizon_row = -28;    // map row of the horizon, above the first row read (5)
constexpr int64_t focal = 256;      // pixels from the eye to the screen
constexpr int64_t eye_height = 150; // texels above the floor
constexpr int64_t near_fade = 190;  // distance in texels up to which the floor is at full brightness
constexpr int64_t far_fade = 1600;  // distance at which it has faded to black

// 255 at near_fade and closer, falling smoothly (quadratically) to 0 at far_fade.
uint8_t brightness(int64_t distance) {
  if (distance <= near_fade) return 255;
  if (distance >= far_fade) return 0;
  const int64_t left = far_fade - distance;
  const int64_t span = far_fade - near_fade;
  return static_cast<uint8_t>(255 * left * left / (span * span));
}

}  // namespace

std::vector<uint8_t> make_plane_map() {
  std::vector<uint8_t> map;
  map.reserve(map_columns * map_rows * 3);
  for (int m = 0; m < map_rows; ++m) {
    const int64_t rows_below_horizon = m - horizon_row;
    // Depth and lateral position in 256ths of a texel; the lateral one is measured from the
    // screen's centre line (between columns 159 and 160) in half pixels.
    const int64_t depth = eye_height * focal * 256 / rows_below_horizon;
    for (int x = 0; x < map_columns; ++x) {
      const int64_t half_pixels = 2 * x - (map_columns - 1);
      const int64_t lateral = half_pixels * eye_height * 128 / rows_below_horizon;
      const int64_t distance = isqrt(static_cast<uint64_t>(lateral * lateral + depth * depth)) / 256;
      map.push_back(static_cast<uint8_t>((lateral + 128) >> 8));
      map.push_back(static_cast<uint8_t>((depth + 128) >> 8));
      map.push_back(brightness(distance));
    }
  }
  return map;
}
