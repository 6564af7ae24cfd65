#pragma once
// The band routines' program-wide pictures and map, loaded at start-up and kept for the run.
#include <cstdint>

#include "gfx/image.h"

extern Image tile_image;    // "tile.bmp", read by the rotating tile band
extern Image sky_image;     // "skytile.bmp", read by the plane band
extern uint8_t* plane_map;  // "pisara.dat", read by the plane band
