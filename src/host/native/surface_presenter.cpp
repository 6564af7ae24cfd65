// The picture enlarged on the CPU in one pass straight into the window's own surface, as SDL's
// software renderer would do with a copy of the whole window more.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/native/presenter.h"
#include "host/native/surface_overlay.h"
#include "viewer/display_geometry.h"

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
            const ChangedRows* changed, ScreenOverlay& overlay) override;
  void show_black() override;

 private:
  SDL_Window* window_;
  std::unique_ptr<SDL_Surface, SurfaceFree> staging_;  // 32-bit, where the window's surface is not
  const SDL_Surface* drawn_on_ = nullptr;
  ScalingMode drawn_mode_ = ScalingMode::sharp;
  SharpScaling sharp_;
  NearestScaling nearest_;
  SurfaceOverlay overlay_;
  std::vector<SDL_Rect> boxes_drawn_;  // where the overlay's boxes were at the last show

  // The rows of the picture that were written, and where the boxes were and are.
  std::vector<SDL_Rect> drawn_parts(const PixelRect& picture, const std::vector<RowBand>& written,
                                    const std::vector<SDL_Rect>& boxes_now) const;
  // Those parts of `target` into the window: copied onto its surface when they differ, then
  // given to the window system alone.
  void update_parts(SDL_Surface* surface, SDL_Surface* target, std::vector<SDL_Rect> parts);
};

SDL_Rect sdl_rect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

std::vector<SDL_Rect> SurfacePresenter::drawn_parts(const PixelRect& picture,
                                                    const std::vector<RowBand>& written,
                                                    const std::vector<SDL_Rect>& boxes_now) const {
  std::vector<SDL_Rect> parts;
  for (const RowBand& band : written)
    parts.push_back({picture.x, picture.y + band.top, picture.width, band.bottom - band.top});
  parts.insert(parts.end(), boxes_drawn_.begin(), boxes_drawn_.end());
  parts.insert(parts.end(), boxes_now.begin(), boxes_now.end());
  return parts;
}

void SurfacePresenter::update_parts(SDL_Surface* surface, SDL_Surface* target,
                                    std::vector<SDL_Rect> parts) {
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  std::erase_if(parts, [&](SDL_Rect& part) {
    const SDL_Rect drawn = part;
    return !SDL_IntersectRect(&drawn, &whole, &part);
  });
  if (parts.empty()) return;
  if (target != surface) {
    for (const SDL_Rect& part : parts) {
      SDL_Rect to = part;  // SDL_BlitSurface may change it
      SDL_BlitSurface(target, &part, surface, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
}

// The surface keeps what was drawn on it: only the rows that show changed screen rows are drawn
// again, and the black around the picture only when the whole window is drawn anew. The window
// system is then given only what was drawn: those rows of the picture, and where the boxes are
// and were.
void SurfacePresenter::show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                            const ChangedRows* changed, ScreenOverlay& overlay) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
    if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
      staging_.reset();  // the old one goes before the new one is made
      staging_.reset(
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888));
      if (!staging_) return;
    }
    target = staging_.get();
  }
  if (target != drawn_on_ || mode != drawn_mode_) changed = nullptr;
  drawn_on_ = target;
  drawn_mode_ = mode;
  const PictureLayout layout = picture_layout(target->w, target->h, mode, aspect);
  if (SDL_LockSurface(target) != 0) return;
  const std::vector<OverlayBox>& boxes = overlay.boxes(target->w, target->h);
  ChangedRows redrawn{};
  if (changed) redrawn = *changed;
  overlay_.uncover(target, layout, boxes, changed ? &redrawn : nullptr);
  if (changed) changed = &redrawn;
  if (!changed) SDL_FillRect(target, nullptr, 0);
  const int pitch = target->pitch / static_cast<int>(sizeof(uint32_t));
  uint32_t* out = static_cast<uint32_t*>(target->pixels) +
                  static_cast<ptrdiff_t>(layout.target.y) * pitch + layout.target.x;
  const std::vector<RowBand>* written;
  if (mode == ScalingMode::sharp) {
    sharp_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
    written = &sharp_.written();
  } else {
    nearest_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
    written = &nearest_.written();
  }
  overlay_.cover(target, boxes);
  SDL_UnlockSurface(target);
  std::vector<SDL_Rect> boxes_now;
  for (const OverlayBox& box : boxes) boxes_now.push_back(sdl_rect(box.place));
  if (changed) {
    update_parts(surface, target, drawn_parts(layout.target, *written, boxes_now));
  } else {
    if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(window_);
  }
  boxes_drawn_ = std::move(boxes_now);
}

// Every byte of the window's surface written once, and the window system given all of it:
// the first touches of both copies of the window's pixels are made here.
void SurfacePresenter::show_black() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace

std::unique_ptr<Presenter> surface_presenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}
