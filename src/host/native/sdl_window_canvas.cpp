// SDL's window surface as the canvas: SDL gives it to the window system (under X11 with a
// shared-memory put and a round trip after each update). It copies no rows.
#include <memory>

#include "host/native/window_canvas.h"

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class SdlWindowCanvas final : public WindowCanvas {
 public:
  explicit SdlWindowCanvas(SDL_Window* window) : window_(window) {}

  SDL_Surface* surface() override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGB888) return surface;
    if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
      staging_.reset();  // the old one goes before the new one is made
      staging_.reset(
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888));
    }
    return staging_.get();
  }

  void give(const std::vector<SDL_Rect>* parts, const std::vector<SDL_Rect>&) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const bool staged = surface->format->format != SDL_PIXELFORMAT_RGB888 && staging_;
    if (!parts) {
      if (staged) SDL_BlitSurface(staging_.get(), nullptr, surface, nullptr);
      SDL_UpdateWindowSurface(window_);
      return;
    }
    if (staged) {
      for (const SDL_Rect& part : *parts) {
        SDL_Rect to = part;  // SDL_BlitSurface may change it
        SDL_BlitSurface(staging_.get(), &part, surface, &to);
      }
    }
    SDL_UpdateWindowSurfaceRects(window_, parts->data(), static_cast<int>(parts->size()));
  }

 private:
  SDL_Window* window_;
  std::unique_ptr<SDL_Surface, SurfaceFree> staging_;  // 32-bit, where the window's surface is not
};

}  // namespace

std::unique_ptr<WindowCanvas> sdl_window_canvas(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SdlWindowCanvas>(window);
}
