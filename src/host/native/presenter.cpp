// Which presenter the window gets: the renderer's where it draws on a GPU, else the surface's.
// The facts come from SDL and the system; only where they leave it open is an OpenGL context
// made to ask its renderer's name.
#include "host/native/presenter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "host/native/sdl_video.h"
#include "viewer/presentation_path.h"

namespace {

bool accelerated_render_driver() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (std::strcmp(info.name, "software") != 0 && (info.flags & SDL_RENDERER_ACCELERATED))
      return true;
  }
  return false;
}

bool gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

std::string_view text_or_empty(const char* text) { return text ? text : ""; }

PresentationFacts presentation_facts() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return {.forced_renderer = text_or_empty(SDL_GetHint(SDL_HINT_RENDER_DRIVER)),
          .window_seen = driver && !draws_nowhere(driver),
          .accelerated_driver = accelerated_render_driver(),
          .gl_always_software = text_or_empty(std::getenv("LIBGL_ALWAYS_SOFTWARE")),
          .render_node = gpu_render_node()};
}

// True where the renderer SDL picks draws on the CPU: SDL's software renderer, or OpenGL that
// Mesa rasterises.
bool rasterised_on_the_cpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned gl_renderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
  return name && gl_renderer_on_the_cpu(name);
}

// Asked once, of a hidden window of its own, so that the show's window never becomes an
// OpenGL window where its surface is drawn on instead. Destroying the window unloads SDL's
// OpenGL library with it.
bool probed_gpu() {
  static const bool has_gpu = [] {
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
  const PresentationPath path = presentation_path(presentation_facts());
  if (path == PresentationPath::renderer || (path == PresentationPath::probe && probed_gpu()))
    return renderer_presenter(window);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    if (std::unique_ptr<Presenter> own = x11_presenter(window)) return own;
  }
  return surface_presenter(window);
}
