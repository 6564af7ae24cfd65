#pragma once
// The demo's pictures and plane map, read at start-up in the demo's order, each checked against
// what draws it. Any failure prints one line and ends the process with exit code 1.
#include <string>

#include "demo/compose_frame.h"
#include "gfx/image.h"

// The show's data, held by the entry point for the whole run.
extern Image font_image;
extern Image top_image;
extern Image logo_image;
extern Image tile_image;
extern Image sky_image;
extern uint8_t* plane_map;

// Reads "font3.bmp", "top.bmp", "logo.bmp", "tile.bmp", "skytile.bmp" and "pisara.dat" from
// `folder` (empty: the current directory, the names printed as they stand) and gives what the
// scene draws from.
ScenePictures load_show_data(const std::string& folder = "");

// What the scene draws from, as load_show_data gave it.
ScenePictures scene_pictures();
