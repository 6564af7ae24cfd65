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

// A pixel of a box over the one under it: an ink as it is, the backdrop as a quarter of the
// light under it, each channel shifted down by two.
constexpr uint32_t quarter_mask = 0x3F3F3F;
inline uint32_t covered(uint32_t over, uint32_t under) {
  return overlay_ink(over) ? over : (under >> 2) & quarter_mask;
}

#ifdef __SSE2__
// Four pixels at a time, the inks chosen by their alpha.
void cover_row(uint32_t* out, const uint32_t* box, int count) {
  const __m128i opaque = _mm_set1_epi32(0xFF);
  const __m128i quarter = _mm_set1_epi32(quarter_mask);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box + i));
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i ink = _mm_cmpeq_epi32(_mm_srli_epi32(over, 24), opaque);
    const __m128i dimmed = _mm_and_si128(_mm_srli_epi32(under, 2), quarter);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_and_si128(ink, over), _mm_andnot_si128(ink, dimmed)));
  }
  for (; i < count; ++i) out[i] = covered(box[i], out[i]);
}
#else
void cover_row(uint32_t* out, const uint32_t* box, int count) {
  for (int i = 0; i < count; ++i) out[i] = covered(box[i], out[i]);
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
      cover_row(out, box.pixels.data() + static_cast<ptrdiff_t>(y) * place.width, place.width);
    }
    drawn_.push_back(place);
  }
}
