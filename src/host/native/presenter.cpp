// Which presenter the window gets: the renderer's where it draws on a GPU, else the surface's.
#include "host/native/presenter.h"

#include <cstring>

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

}  // namespace

std::unique_ptr<Presenter> Presenter::create(SDL_Window* window) {
  if (renderer_has_a_gpu()) return renderer_presenter(window);
  // The surface straight to the window, not through an OpenGL texture again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return surface_presenter(window);
}
