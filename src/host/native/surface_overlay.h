#pragma once
// The on-screen display over the picture on a window's surface, a step after the picture is
// scaled. The surface keeps what was drawn on it, so only the rows a box covers or uncovers
// are drawn again from the picture.
#include <SDL.h>

#include <vector>

#include "pc/picture_change.h"
#include "viewer/display_geometry.h"
#include "viewer/screen_overlay.h"

class SurfaceOverlay {
 public:
  // Before the picture is scaled into the locked `surface` as `layout` says: black where the
  // boxes drawn last covered no picture, and the screen rows under them and under `boxes`
  // added to `changed` (null when the whole surface is drawn anew).
  void uncover(SDL_Surface* surface, const PictureLayout& layout,
               const std::vector<OverlayBox>& boxes, ChangedRows* changed);
  // After: `boxes` over the picture, their inks as they are, their backdrop dimming it.
  void cover(SDL_Surface* surface, const std::vector<OverlayBox>& boxes);

 private:
  std::vector<PixelRect> drawn_;  // the boxes on the surface now
};
