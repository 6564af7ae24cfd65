// "logo.bmp": the word VANTRE in chunky chrome letters, one letter to each of the six slices
// that the logo effect cuts the picture into (logo_slice_bounds), each letter sized to its
// slice and clear of the slice's edges, so that the slices can bounce and sway apart without
// showing a cut. The chrome runs from white at the top through orange to a dark horizon line
// and up again to yellow; the letters carry a bevel lit from the top left, a dark outline and a
// shadow edge at the bottom right.

#include "art/art.h"
#include "art/fixed_math.h"
#include "art/picture.h"
#include "art/polygon.h"
#include "fx/logo_slices.h"

namespace {

constexpr int logo_width = 300;
constexpr int logo_height = 48;
constexpr int q = 4;  // quarter pixels per pixel, the polygons' unit

// The letters' bodies stand in rows body_top to body_top + body_height - 1.
constexpr int body_top = 2;
constexpr int body_height = 44;
constexpr int stroke = 7;

// The columns each letter leaves free (colour 0) at the left
// and right edge of its slice. The effect draws neighbouring slices 8 columns closer together
// than they lie in the picture, so each pair of facing margins adds up to 8: at rest the outlines of
// neighbouring letters just meet, and the sways (up to 3 columns either way) part them or
// slide the left letter a little over the right one, which is drawn beneath it.
constexpr int free_left[] = {2, 4, 4, 5, 3, 5};
constexpr int free_right[] = {4, 4, 3, 5, 3, 2};
constexpr int outline_left = 1;   // the outline
constexpr int outline_right = 2;  // the outline and the shadow

constexpr uint8_t outline_index = 2;
constexpr uint8_t shadow_index = 1;

// A letter body's frame: its left column and width in quarter pixels; rows from body_top.
struct Frame {
  int x;
  int w;
  int h = body_height * q;
  Point at(int fx, int fy) const { return {x + fx, body_top * q + fy}; }
  Polygon rect(int x0, int y0, int x1, int y1) const {
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
  }
};

Frame slice_frame(int slice) {
  const int left = logo_slice_bounds[slice] + free_left[slice] + outline_left;
  const int right = logo_slice_bounds[slice + 1] - free_right[slice] - outline_right;  // one past the body
  return {left * q, (right - left) * q};
}

// Two legs meeting at a flat point of one stroke's width: at the bottom for V (apex_at_top
// false), at the top for A.
void add_legs(Shape& shape, const Frame& f, int thickness, bool apex_at_top) {
  const int cx = f.w / 2;
  const int top = apex_at_top ? 0 : f.h;  // the apex's row
  const int foot = f.h - top;             // the row where the legs stand apart
  shape.solids.push_back({f.at(0, foot), f.at(thickness, foot), f.at(cx + thickness / 2, top),
                          f.at(cx - thickness / 2, top)});
  shape.solids.push_back({f.at(f.w - thickness, foot), f.at(f.w, foot),
                          f.at(cx + thickness / 2, top), f.at(cx - thickness / 2, top)});
}

Shape letter_v(const Frame& f) {
  Shape s;
  add_legs(s, f, (stroke + 4) * q, false);
  return s;
}

Shape letter_a(const Frame& f) {
  Shape s;
  const int thickness = (stroke + 3) * q;
  add_legs(s, f, thickness, true);
  // The crossbar, between the legs' outer edges, which run from (cx -+ t/2, 0) to (0 | w, h).
  const int y0 = f.h * 58 / 100, y1 = y0 + stroke * q;
  const int left_top = f.w / 2 - thickness / 2;
  const auto outer_left = [&](int y) { return left_top - left_top * y / f.h; };
  s.solids.push_back({f.at(outer_left(y0), y0), f.at(f.w - outer_left(y0), y0),
                      f.at(f.w - outer_left(y1), y1), f.at(outer_left(y1), y1)});
  return s;
}

Shape letter_n(const Frame& f) {
  Shape s;
  const int st = (stroke - 2) * q;  // thinner stems leave the narrow letter open counters
  s.solids.push_back(f.rect(0, 0, st, f.h));
  s.solids.push_back(f.rect(f.w - st, 0, f.w, f.h));
  const int diagonal = stroke * q;
  s.solids.push_back({f.at(0, 0), f.at(diagonal, 0), f.at(f.w, f.h), f.at(f.w - diagonal, f.h)});
  return s;
}

Shape letter_t(const Frame& f) {
  Shape s;
  const int st = stroke * q;
  s.solids.push_back(f.rect(0, 0, f.w, st));
  s.solids.push_back(f.rect((f.w - st) / 2, 0, (f.w + st) / 2, f.h));
  return s;
}

Shape letter_r(const Frame& f) {
  Shape s;
  const int st = (stroke - 1) * q;
  const int side = (stroke - 2) * q;  // the bowl's right side, thinner to leave a counter
  const int bowl_bottom = f.h * 56 / 100;
  const int corner = 4 * q;
  s.solids.push_back(f.rect(0, 0, st, f.h));
  s.solids.push_back({f.at(0, 0), f.at(f.w - corner, 0), f.at(f.w, corner),
                      f.at(f.w, bowl_bottom - corner), f.at(f.w - corner, bowl_bottom),
                      f.at(0, bowl_bottom)});
  s.holes.push_back(f.rect(st, st, f.w - side, bowl_bottom - st + q));
  const int leg = (stroke + 1) * q;
  s.solids.push_back({f.at(st - 2 * q, bowl_bottom - st), f.at(st - 2 * q + leg, bowl_bottom - st),
                      f.at(f.w, f.h), f.at(f.w - leg, f.h)});
  return s;
}

Shape letter_e(const Frame& f) {
  Shape s;
  const int st = stroke * q;
  s.solids.push_back(f.rect(0, 0, st, f.h));
  s.solids.push_back(f.rect(0, 0, f.w, st));
  s.solids.push_back(f.rect(0, (f.h - st) / 2, f.w - 8 * q, (f.h + st) / 2));
  s.solids.push_back(f.rect(0, f.h - st, f.w, f.h));
  return s;
}

Shape vantre() {
  Shape (*const letters[])(const Frame&) = {letter_v, letter_a, letter_n,
                                            letter_t, letter_r, letter_e};
  Shape word;
  for (int slice = 0; slice < 6; ++slice) {
    Shape letter = letters[slice](slice_frame(slice));
    word.solids.insert(word.solids.end(), letter.solids.begin(), letter.solids.end());
    word.holes.insert(word.holes.end(), letter.holes.begin(), letter.holes.end());
  }
  return word;
}

// The chrome's colour index on a body row (0 = the top row of the body): a bright sky fading
// down to orange, a dark horizon just below the middle, and a ground rising to yellow.
int chrome_index(int row) {
  const int horizon = body_height * 52 / 100;
  if (row < horizon) return 254 - row * 90 / horizon;
  return 64 + (row - horizon) * 150 / (body_height - horizon);
}

}  // namespace

std::vector<uint8_t> make_logo_bmp() {
  const std::vector<uint8_t> coverage = shape_coverage(vantre(), logo_width, logo_height);
  const auto cov = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= logo_width || y >= logo_height) return 0;
    return coverage[static_cast<std::size_t>(y) * logo_width + x];
  };
  // The bevel's light: the slope of the coverage blurred over 5 x 5 pixels, towards the
  // bottom right, so that edges facing the top left come out bright.
  const auto blurred = [&](int x, int y) {
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) sum += cov(x + dx, y + dy);
    return sum;  // 0 to 400
  };
  Picture logo(logo_width, logo_height);
  for (int y = 0; y < logo_height; ++y) {
    for (int x = 0; x < logo_width; ++x) {
      const int c = cov(x, y);
      int index = 0;
      if (c > 0) {
        const int light = blurred(x + 1, y + 1) - blurred(x - 1, y - 1);  // -400 to 400
        const int body = clamp_int(chrome_index(y - body_top) - light / 3, 12, 254);
        const int weight = c >= 8 ? 16 : 2 * c;
        index = outline_index + (body - outline_index) * weight / 16;
      } else {
        bool ring = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ring = ring || cov(x + dx, y + dy) >= 4;
        if (ring)
          index = outline_index;
        else if (cov(x - 2, y - 2) >= 4 || cov(x - 1, y - 2) >= 4 || cov(x - 2, y - 1) >= 4)
          index = shadow_index;
      }
      logo.at(x, y) = static_cast<uint8_t>(index);
    }
  }
  return encode_bmp(logo);
}
