#pragma once
// The demo's pictures and plane map, drawn by the generator.
#include <cstdint>
#include <string>
#include <vector>

// Each returns the whole file's bytes.
std::vector<uint8_t> make_font_bmp();     // "font3.bmp"
std::vector<uint8_t> make_top_bmp();      // "top.bmp"
std::vector<uint8_t> make_logo_bmp();     // "logo.bmp"
std::vector<uint8_t> make_tile_bmp();     // "tile.bmp"
std::vector<uint8_t> make_skytile_bmp();  // "skytile.bmp"
std::vector<uint8_t> make_plane_map();    // "pisara.dat"
