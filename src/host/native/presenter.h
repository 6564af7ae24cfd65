#pragma once
// The picture into the window, one of two ways. Where the host has a GPU, through an
// SDL_Renderer (renderer_presenter.cpp); where the renderer would run on the CPU anyway (SDL's
// software renderer, the dummy driver, OpenGL rasterised by Mesa on the CPU), on the window's
// own pixels (surface_presenter.cpp): under X11 an image of our own that is put without a
// round trip, else SDL's window surface.
#include <SDL.h>

#include <memory>

#include "viewer/display_options.h"
#include "viewer/picture_scaling.h"
#include "viewer/screen_overlay.h"

class Presenter {
 public:
  // The presenter for `window`; null where it has neither a renderer nor a surface.
  static std::unique_ptr<Presenter> create(SDL_Window* window);
  Presenter() = default;
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;  // each owns SDL handles
  Presenter& operator=(const Presenter&) = delete;

  // Shows `picture` over the whole output, black around it, and the overlay's boxes over it.
  // `changed`: the screen rows that differ from the picture shown before, or null when what
  // the window showed is lost (new, resized, exposed, rescaled).
  virtual void show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                    const ChangedRows* changed, ScreenOverlay& overlay) = 0;
  // Shows black over the whole output. The next picture is drawn whole all the same.
  virtual void show_black() = 0;
  // Returns once the window system has taken all that was shown (each show waits for the one
  // before where it must, so that nothing else needs to).
  virtual void wait_until_shown() {}
};

// The ways, for Presenter::create: each null where it cannot draw into `window`. The surface's
// on SDL's window surface, or on an X11 shared-memory image of its own (null where the window
// is no X11 window or the server cannot share memory with us).
std::unique_ptr<Presenter> surface_presenter(SDL_Window* window);
std::unique_ptr<Presenter> x11_presenter(SDL_Window* window);
std::unique_ptr<Presenter> renderer_presenter(SDL_Window* window);
