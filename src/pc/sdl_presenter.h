#pragma once
// The picture into the window. Where the host has a GPU, through an SDL_Renderer: a 320 x 200
// streaming texture that the GPU enlarges as the layout says, presented with vsync where
// offered. Where the renderer would run on the CPU anyway (SDL's software renderer, the dummy
// driver, OpenGL rasterised by Mesa on the CPU), on the window's own surface: the picture
// enlarged on the CPU in one pass straight into it, as SDL's software renderer would do with a
// copy of the whole window more.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/display_options.h"
#include "pc/picture_scaling.h"

class SdlPresenter {
 public:
  // The presenter for `window`; null where it has neither a renderer nor a surface.
  static std::unique_ptr<SdlPresenter> create(SDL_Window* window);
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Shows `picture` over the whole output, black around it. `changed`: the screen rows that
  // differ from the picture shown before, or null when what the window showed is lost (new,
  // resized, exposed, rescaled).
  void show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
            const ChangedRows* changed);

 private:
  explicit SdlPresenter(SDL_Window* window) : window_(window) {}
  void show_on_surface(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                       const ChangedRows* changed);
  void show_through_renderer(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect);
  SDL_Texture* prescaled(int width, int height);

  SDL_Window* window_;
  // The surface path.
  SDL_Surface* staging_ = nullptr;       // 32-bit, where the window's surface is not
  const SDL_Surface* drawn_on_ = nullptr;
  ScalingMode drawn_mode_ = ScalingMode::sharp;
  SharpScaling sharp_;
  NearestScaling nearest_;
  // The renderer path.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;    // 320 x 200, nearest neighbour
  std::vector<uint32_t> pixels_;      // what goes into it
  SDL_Texture* prescaled_ = nullptr;  // sharp scaling's whole-factor stage, bilinear onwards
  int prescaled_width_ = 0;
  int prescaled_height_ = 0;
};
