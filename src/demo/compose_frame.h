#pragma once
// Builds one whole frame in back_buffer from frame_counter.
#include <cstdint>

#include "gfx/image.h"

// The pictures compose_frame passes on: the font to the scroll text, the logo to the logo
// slices. The entry point sets them once, after loading them and before the first frame; until
// then (null) neither is drawn.
void set_scene_pictures(const Image* font, const Image* logo);

void compose_frame();
void reveal_wipe(int32_t t);
