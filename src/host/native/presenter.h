#pragma once
// The picture into the window, one of two ways. Where the host has a GPU, through an
// SDL_Renderer (renderer_presenter.cpp); where the renderer would run on the CPU anyway (SDL's
// software renderer, the dummy driver, OpenGL rasterised by Mesa on the CPU), on the window's
// own surface (surface_presenter.cpp).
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
};

// The two ways, for Presenter::create: each null where it cannot draw into `window`.
std::unique_ptr<Presenter> surface_presenter(SDL_Window* window);
std::unique_ptr<Presenter> renderer_presenter(SDL_Window* window);
