#include "host/native/surface_overlay.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "pc/frame_size.h"

namespace {

// Marks the screen rows that the window rows [top, bottom) show, and one more on either side:
// a sharp-scaled row blends two screen rows, and a nearest-scaled one shows the row under it.
void mark_rows_under(int top, int bottom, const PixelRect& target, ChangedRows* changed) {
  top = std::max(top, target.y);
  bottom = std::min(bottom, target.y + target.height);
  if (top >= bottom) return;
  const auto screen_row = [&](int y) {
    return static_cast<int>(int64_t{y - target.y} * frame_height / target.height);
  };
  const int first = std::max(screen_row(top) - 1, 0);
  const int last = std::min(screen_row(bottom - 1) + 1, frame_height - 1);
  std::fill(changed->begin() + first, changed->begin() + last + 1, true);
}

// Black where `box` is outside `target`: the bands above, below, left and right of it.
void fill_outside(SDL_Surface* surface, const PixelRect& box, const PixelRect& target) {
  const int right = target.x + target.width, bottom = target.y + target.height;
  const SDL_Rect bands[] = {{0, 0, surface->w, target.y},
                            {0, bottom, surface->w, surface->h - bottom},
                            {0, target.y, target.x, target.height},
                            {right, target.y, surface->w - right, target.height}};
  const SDL_Rect rect{box.x, box.y, box.width, box.height};
  for (const SDL_Rect& band : bands) {
    SDL_Rect part;
    if (SDL_IntersectRect(&rect, &band, &part)) SDL_FillRect(surface, &part, 0);
  }
}

// A pixel of the box over the one under it by its alpha, red and blue in one word and green in
// another, each channel's sum of products (at most 255 * 255) in a 16-bit lane of its own,
// then divided by 255 with rounding: (x + 128 + ((x + 128) >> 8)) >> 8, lane by lane.
inline uint32_t blended(uint32_t over, uint32_t under) {
  const uint32_t alpha = over >> 24;
  const uint32_t keep = 255 - alpha;
  uint32_t red_blue = (under & 0xFF00FF) * keep + (over & 0xFF00FF) * alpha + 0x800080;
  red_blue = ((red_blue + (red_blue >> 8 & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t green = (under & 0xFF00) * keep + (over & 0xFF00) * alpha + 0x8000;
  green = ((green + (green >> 8 & 0xFF00)) >> 8) & 0xFF00;
  return red_blue | green;
}

#ifdef __SSE2__
// Four pixels at a time, two to a register of 16-bit lanes: the same sums and the same
// division by 255 as `blended`, channel by channel (the unused top byte too).
void blend(uint32_t* out, const uint32_t* box, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i all = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const auto mixed = [&](__m128i over, __m128i under) {
    __m128i alpha = _mm_shufflelo_epi16(over, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(over, alpha),
                                _mm_mullo_epi16(under, _mm_sub_epi16(all, alpha)));
    sum = _mm_add_epi16(sum, half);
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box + i));
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i low = mixed(_mm_unpacklo_epi8(over, zero), _mm_unpacklo_epi8(under, zero));
    const __m128i high = mixed(_mm_unpackhi_epi8(over, zero), _mm_unpackhi_epi8(under, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  for (; i < count; ++i) out[i] = blended(box[i], out[i]);
}
#else
void blend(uint32_t* out, const uint32_t* box, int count) {
  for (int i = 0; i < count; ++i) out[i] = blended(box[i], out[i]);
}
#endif

}  // namespace

void SurfaceOverlay::uncover(SDL_Surface* surface, const PictureLayout& layout,
                             const std::vector<OverlayBox>& boxes, ChangedRows* changed) {
  if (changed) {
    for (const PixelRect& box : drawn_) {
      fill_outside(surface, box, layout.target);  // the picture's rows come back when scaled
      mark_rows_under(box.y, box.y + box.height, layout.target, changed);
    }
    for (const OverlayBox& box : boxes)
      mark_rows_under(box.place.y, box.place.y + box.place.height, layout.target, changed);
  }
  drawn_.clear();
}

void SurfaceOverlay::cover(SDL_Surface* surface, const std::vector<OverlayBox>& boxes) {
  const int pitch = surface->pitch / static_cast<int>(sizeof(uint32_t));
  for (const OverlayBox& box : boxes) {
    const PixelRect& place = box.place;
    for (int y = 0; y < place.height; ++y) {
      uint32_t* out = static_cast<uint32_t*>(surface->pixels) +
                      static_cast<ptrdiff_t>(place.y + y) * pitch + place.x;
      blend(out, box.pixels.data() + static_cast<ptrdiff_t>(y) * place.width, place.width);
    }
    drawn_.push_back(place);
  }
}
