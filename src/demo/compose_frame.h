#pragma once
// Builds one whole frame in back_buffer from frame_counter.
#include <cstdint>

#include "gfx/image.h"

// What the scene draws from: the font for the scroll text, the logo for its slices, the tile
// for the rotating band, the sky tile and the plane map for the plane band. A null font or
// logo is not drawn.
struct ScenePictures {
  const Image* font;
  const Image* logo;
  const Image* tile;
  const Image* sky;
  const uint8_t* plane_map;
};

// The scene as at program start: back_buffer cleared and the plane band's interlace at phase
// 0, so that the frames composed from here on are those of a run from its first frame.
void start_scene();

void compose_frame(const ScenePictures& pictures);

void reveal_wipe(int32_t t);
