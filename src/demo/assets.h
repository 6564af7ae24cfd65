#pragma once
// The pictures and the plane map, loaded once at start-up and kept for the whole run.
#include <cstdint>

#include "gfx/image.h"

extern Image tile_image;    // "tile.bmp", read by the rotating tile band
extern Image sky_image;     // "skytile.bmp", read by the plane band
extern uint8_t* plane_map;  // "pisara.dat", read by the plane band
