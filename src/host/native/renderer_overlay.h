#pragma once
// The on-screen display over the picture through an SDL_Renderer, a step after the picture is
// drawn: each box a texture, made once for each layout of the overlay.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/screen_overlay.h"

class RendererOverlay {
 public:
  explicit RendererOverlay(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws the overlay's boxes for an output of width x height over what the renderer drew.
  void draw(ScreenOverlay& overlay, int width, int height);

 private:
  struct TextureFree {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  struct Drawn {
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    SDL_Rect place;
  };

  SDL_Renderer* renderer_;
  std::vector<Drawn> textures_;
  uint64_t made_of_layout_ = UINT64_MAX;
};
