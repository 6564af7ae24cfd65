/*
 * Draws the overlay's boxes from textures that are kept between frames and rebuilt only when the
 * overlay's layout count moves on.
 */
#include "host/native/renderer_overlay.h"

void RendererOverlay::draw(ScreenOverlay& overlay, int width, int height) {
  const std::vector<OverlayBox>& boxes = overlay.boxes(width, height);
  if (overlay.layouts() != made_of_layout_) {
    textures_.clear();
    for (const OverlayBox& box : boxes) {
      const PixelRect& p = box.place;
      SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, p.width, p.height);
      // A box without a texture is left out until the next layout, since this one still counts as
      // made.
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      // The pitch is in bytes, four to a pixel: a box 100 wide has rows of 400.
      SDL_UpdateTexture(texture, nullptr, box.pixels.data(), p.width * 4);
      textures_.push_back({std::unique_ptr<SDL_Texture, TextureFree>(texture),
                           SDL_Rect{p.x, p.y, p.width, p.height}});
    }
    made_of_layout_ = overlay.layouts();
  }
  for (const Drawn& drawn : textures_)
    SDL_RenderCopy(renderer_, drawn.texture.get(), nullptr, &drawn.place);
}
