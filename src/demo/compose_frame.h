#pragma once
// Builds one whole frame in back_buffer from frame_counter.
#include <bitset>
#include <cstdint>

#include "gfx/image.h"
#include "pc/frame_size.h"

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

// The parts of the scene drawn over the bands, colour 0 transparent: the scroll text at
// `scroll_tick` and the logo at frame_counter.
void draw_overlays(const ScenePictures& pictures, int32_t scroll_tick);

// The rows of back_buffer that composing tick t (>= 0) in a run from its first frame writes:
// `filled`, those it writes whole (the strips, the bands' rows, the gap, the reveal's black),
// and `drawn_over`, those the overlays may write in part.
struct SceneRows {
  std::bitset<frame_height> filled;
  std::bitset<frame_height> drawn_over;
};
SceneRows scene_rows(const ScenePictures& pictures, int32_t t);

void reveal_wipe(int32_t t);
