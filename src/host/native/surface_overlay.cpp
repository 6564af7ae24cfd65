#include "host/native/surface_overlay.h"

#include <algorithm>
#include <cstdint>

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

// round(value / 255) for value in 0..255 * 255.
uint32_t divided_by_255(uint32_t value) {
  value += 128;
  return (value + (value >> 8)) >> 8;
}

void blend(uint32_t* out, const uint32_t* box, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t over = box[i];
    const uint32_t alpha = over >> 24;
    const uint32_t under = out[i];
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t channel = divided_by_255((over >> shift & 255) * alpha +
                                              (under >> shift & 255) * (255 - alpha));
      mixed |= channel << shift;
    }
    out[i] = mixed;
  }
}

}  // namespace

void SurfaceOverlay::uncover(SDL_Surface* surface, const PictureLayout& layout,
                             const std::vector<OverlayBox>& boxes, ChangedRows* changed) {
  if (changed) {
    for (const PixelRect& box : drawn_) {
      const SDL_Rect rect{box.x, box.y, box.width, box.height};
      SDL_FillRect(surface, &rect, 0);  // the picture's rows come back when it is scaled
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
