#include "pc/sdl_presenter.h"

#include <cstring>

#include "pc/display_geometry.h"
#include "pc/shown_colours.h"
#include "pc/frame_size.h"

namespace {

// True for an OpenGL renderer that Mesa rasterises on the CPU: it costs far more than drawing
// into the window's shared memory directly.
bool rasterised_on_the_cpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned gl_renderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
  if (!name) return false;
  for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, rasteriser)) return true;
  }
  return false;
}

// Whether the renderer SDL picks (or SDL_RENDER_DRIVER names) draws on a GPU. Asked once, of
// a hidden window of its own, so that the show's window never becomes an OpenGL window where
// its surface is drawn on instead.
bool renderer_has_a_gpu() {
  static const bool has_gpu = [] {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) return std::strcmp(chosen, "software") != 0;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, 0);
    const bool gpu = renderer && !rasterised_on_the_cpu(renderer);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(probe);
    return gpu;
  }();
  return has_gpu;
}

// The renderer SDL picks, with vsync where it offers it.
SDL_Renderer* gpu_renderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);  // one without vsync
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::create(SDL_Window* window) {
  std::unique_ptr<SdlPresenter> presenter(new SdlPresenter(window));
  if (!renderer_has_a_gpu()) {
    // The surface straight to the window, not through an OpenGL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_GetWindowSurface(window) ? std::move(presenter) : nullptr;
  }
  presenter->renderer_ = gpu_renderer(window);
  if (!presenter->renderer_) return nullptr;
  presenter->picture_ = SDL_CreateTexture(presenter->renderer_, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, frame_width, frame_height);
  if (!presenter->picture_) return nullptr;
  SDL_SetTextureScaleMode(presenter->picture_, SDL_ScaleModeNearest);
  return presenter;
}

SdlPresenter::~SdlPresenter() {
  if (staging_) SDL_FreeSurface(staging_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlPresenter::show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                        const ChangedRows* changed) {
  if (renderer_) {
    show_through_renderer(picture, mode, aspect);
  } else {
    show_on_surface(picture, mode, aspect, changed);
  }
}

// The surface keeps what was drawn on it: only the rows that show changed screen rows are drawn
// again, and the black around the picture only when the whole window is drawn anew.
void SdlPresenter::show_on_surface(const IndexedPicture& picture, ScalingMode mode,
                                   PixelAspect aspect, const ChangedRows* changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
    if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                SDL_PIXELFORMAT_RGB888);
      if (!staging_) return;
    }
    target = staging_;
  }
  if (target != drawn_on_ || mode != drawn_mode_) changed = nullptr;
  drawn_on_ = target;
  drawn_mode_ = mode;
  const PictureLayout layout = picture_layout(target->w, target->h, mode, aspect);
  if (SDL_LockSurface(target) != 0) return;
  if (!changed) SDL_FillRect(target, nullptr, 0);
  const int pitch = target->pitch / static_cast<int>(sizeof(uint32_t));
  uint32_t* out = static_cast<uint32_t*>(target->pixels) +
                  static_cast<ptrdiff_t>(layout.target.y) * pitch + layout.target.x;
  if (mode == ScalingMode::sharp) {
    sharp_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
  } else {
    nearest_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
  }
  SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
}

// The texture of the whole-factor stage at that size, made anew when the size changes; null
// where the renderer cannot draw into textures.
SDL_Texture* SdlPresenter::prescaled(int width, int height) {
  if (prescaled_ && prescaled_width_ == width && prescaled_height_ == height) return prescaled_;
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
  prescaled_width_ = width;
  prescaled_height_ = height;
  if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  return prescaled_;
}

// A GPU's picture is gone after each present: it is drawn whole each time.
void SdlPresenter::show_through_renderer(const IndexedPicture& picture, ScalingMode mode,
                                         PixelAspect aspect) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  const PictureLayout layout = picture_layout(width, height, mode, aspect);
  const SDL_Rect target{layout.target.x, layout.target.y, layout.target.width,
                        layout.target.height};
  pixels_.resize(frame_size);
  shown_pixels(picture.frame, *picture.colours, pixels_.data());
  SDL_UpdateTexture(picture_, nullptr, pixels_.data(), frame_width * sizeof(uint32_t));
  SDL_Texture* source = picture_;
  const int prescaled_width = frame_width * layout.prescale_x;
  const int prescaled_height = frame_height * layout.prescale_y;
  // Sharp scaling whose whole factors are not the target's size already: enlarge by them,
  // then filter to the target.
  if (mode == ScalingMode::sharp && (prescaled_width != target.w || prescaled_height != target.h)) {
    SDL_Texture* stage = prescaled(prescaled_width, prescaled_height);
    if (stage && SDL_SetRenderTarget(renderer_, stage) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = stage;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &target);
  SDL_RenderPresent(renderer_);
}
