/*
 * Reads the five pictures in table order and then the plane map into globals, and hands out
 * pointers to them. Each picture is checked against its limits right after its own load, before
 * the next file is opened. scene_pictures copies plane_map as it stands, so a result taken before
 * load_show_data holds a null map.
 */
#include "demo/show_data.h"

#include "demo/data_checks.h"
#include "gfx/bmp.h"

Image font_image;
Image top_image;
Image logo_image;
Image tile_image;
Image sky_image;
uint8_t* plane_map;

namespace {

struct PictureLoad {
  const char* name;
  Image* image;
  PictureLimits limits;
};

// In the order they are read; the limits are what the routine that draws each one reads.
const PictureLoad pictures[] = {
    {"font3.bmp", &font_image,
     {256, 256, 128, no_size_limit, "the scroll text needs it 256 wide and at least 128 tall"}},
    {"top.bmp", &top_image, any_size},  // loaded and never drawn, as the original does
    {"logo.bmp", &logo_image,
     {297, no_size_limit, 1, 193, "the logo slices need at least 297 wide and at most 193 tall"}},
    {"tile.bmp", &tile_image,
     {64, no_size_limit, 64, no_size_limit, "the tile band needs at least 64x64"}},
    {"skytile.bmp", &sky_image, {256, 256, 256, 256, "the plane band needs exactly 256x256"}},
};

}  // namespace

ScenePictures load_show_data(const std::string& folder) {
  // An empty folder must add no slash: "/logo.bmp" would name the root directory, while "data"
  // gives "data/logo.bmp".
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const PictureLoad& picture : pictures) {
    const std::string path = prefix + picture.name;
    load_bmp(path.c_str(), picture.image);
    require_picture_size(path.c_str(), *picture.image, picture.limits);
  }
  plane_map = load_plane_map((prefix + "pisara.dat").c_str());
  return scene_pictures();
}

ScenePictures scene_pictures() { return {&font_image, &logo_image, &tile_image, &sky_image, plane_map}; }
