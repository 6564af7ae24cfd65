#pragma once
// The demo's pictures and plane map, read at start-up in the demo's order, each checked against
// what draws it. Any failure prints one line and ends the process with exit code 1.
#include <string>

#include "gfx/image.h"

// The pictures the entry point holds; tile_image, sky_image and plane_map are the bands'.
extern Image font_image;
extern Image top_image;
extern Image logo_image;

// Reads "font3.bmp", "top.bmp", "logo.bmp", "tile.bmp", "skytile.bmp" and "pisara.dat" from
// `folder` (empty: the current directory, the names printed as they stand) and hands the font
// and the logo to the scene.
void load_show_data(const std::string& folder = "");
