/*
 * Storage for the bands' pictures and map; plane_map starts null.
 */
#include "fx/band_textures.h"

Image tile_image;
Image sky_image;
uint8_t* plane_map;
