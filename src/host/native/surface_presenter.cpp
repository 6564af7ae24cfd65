// The picture enlarged on the CPU in one pass straight into the window's own surface, as SDL's
// software renderer would do with a copy of the whole window more.
#include <cstdint>
#include <memory>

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

 private:
  SDL_Window* window_;
  std::unique_ptr<SDL_Surface, SurfaceFree> staging_;  // 32-bit, where the window's surface is not
  const SDL_Surface* drawn_on_ = nullptr;
  ScalingMode drawn_mode_ = ScalingMode::sharp;
  SharpScaling sharp_;
  NearestScaling nearest_;
  SurfaceOverlay overlay_;
};

// The surface keeps what was drawn on it: only the rows that show changed screen rows are drawn
// again, and the black around the picture only when the whole window is drawn anew.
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
  if (mode == ScalingMode::sharp) {
    sharp_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
  } else {
    nearest_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
  }
  overlay_.cover(target, boxes);
  SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace

std::unique_ptr<Presenter> surface_presenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}
