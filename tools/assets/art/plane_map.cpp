// "pisara.dat": the plane band's lookup map. A calm water surface seen in perspective from a
// camera that looks level across it, receding up the screen towards a horizon just above the
// rows the band reads; the sky texture is its reflection. A drop has fallen into the water in
// front of the camera: its rings bend the reflection and catch the light. Each entry names
// the surface point under its pixel (texture column = lateral position, texture row =
// depth) and a brightness that falls with the point's distance.
#include <cstdint>
#include <vector>

#include "art/art.h"
#include "art/fixed_math.h"

namespace {

constexpr int map_columns = 320;
constexpr int map_rows = 200;
constexpr int horizon_row = -28;     // map row of the horizon, above the first row read (5)
constexpr int64_t focal = 256;       // pixels from the eye to the screen
constexpr int64_t eye_height = 150;  // texels above the water
constexpr int64_t near_fade = 190;   // distance in texels up to which the water is at full brightness
constexpr int64_t far_fade = 1400;   // distance at which it has faded to black

// The drop's rings, in texels: centre, wavelength, and the reach of the waves.
constexpr int64_t drop_lateral = 40;
constexpr int64_t drop_depth = 330;
constexpr int64_t ring_wavelength = 22;
constexpr int64_t ring_reach = 190;
constexpr int64_t ring_shift = 5 * 256;  // the largest bend of the reflection, in 256ths of a texel
constexpr int64_t ring_light = 72;       // the largest change of brightness, in 256ths

// The brightness factor in 256ths: 256 (unchanged) at near_fade and closer, falling smoothly
// (quadratically) to 0 at far_fade.
int64_t fog(int64_t distance) {
  if (distance <= near_fade) return 256;
  if (distance >= far_fade) return 0;
  const int64_t left = far_fade - distance;
  const int64_t span = far_fade - near_fade;
  return 256 * left * left / (span * span);
}

struct Ripple {
  int64_t lateral;  // the bend of the reflection, in 256ths of a texel
  int64_t depth;
  int64_t light;    // brightness factor, 256 = unchanged
};

// The rings at a surface point (in 256ths of a texel): waves of ring_wavelength running out
// from the drop, weaker with distance from it and gone at ring_reach.
Ripple ripple(int64_t lateral, int64_t depth) {
  const int64_t dx = lateral - drop_lateral * 256, dz = depth - drop_depth * 256;
  const int64_t r = isqrt(static_cast<uint64_t>(dx * dx + dz * dz));  // 256ths of a texel
  if (r >= ring_reach * 256 || r == 0) return {0, 0, 256};
  // Envelope, 0 to 256: rises over the first wavelength, then falls to 0 at ring_reach.
  const int64_t rise = r < ring_wavelength * 256 ? r / ring_wavelength : 256;
  const int64_t fall = (ring_reach * 256 - r) / ring_reach;
  const int64_t envelope = rise * fall * fall / 65536;
  const auto phase = static_cast<int32_t>(r * 65536 / (ring_wavelength * 256));
  const int64_t wave = sin_q14(phase);  // Q14
  const int64_t bend = ring_shift * envelope * wave / (256 * 16384);
  return {bend * dx / r, bend * dz / r, 256 + ring_light * envelope * cos_q14(phase) / (256 * 16384)};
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
      const Ripple rings = ripple(lateral, depth);
      const int64_t u = lateral + rings.lateral, v = depth + rings.depth;
      map.push_back(static_cast<uint8_t>((u + 128) >> 8));
      map.push_back(static_cast<uint8_t>((v + 128) >> 8));
      map.push_back(static_cast<uint8_t>(clamp_int(static_cast<int32_t>(fog(distance) * rings.light / 256), 0, 255)));
    }
  }
  return map;
}
