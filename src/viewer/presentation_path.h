#pragma once
// Which way the window's picture goes, decided from what the video system and the computer
// report, so that no OpenGL context is made where none will be used. A renderer on the CPU
// (SDL's software renderer, or OpenGL rasterised by Mesa) costs far more than drawing into the
// window's own surface, and Mesa's rasteriser alone costs tens of megabytes and a thread per
// core.
#include <string_view>

enum class PresentationPath {
  surface,   // the window's own surface, scaled on the CPU
  renderer,  // an SDL_Renderer on a GPU
  probe,     // ask the GL renderer's name (gl_renderer_on_the_cpu) before choosing
};

struct PresentationFacts {
  std::string_view forced_renderer;  // SDL_RENDER_DRIVER, empty where unset
  bool window_seen = true;           // false for a video driver that shows nothing
  bool accelerated_driver = false;   // a render driver other than software says it is accelerated
  std::string_view gl_always_software;  // LIBGL_ALWAYS_SOFTWARE, empty where unset
  bool render_node = false;          // a GPU render node (/dev/dri/renderD*) is there
};

PresentationPath presentation_path(const PresentationFacts& facts);

// True for the name OpenGL gives (GL_RENDERER) of a rasteriser that runs on the CPU.
bool gl_renderer_on_the_cpu(std::string_view name);
