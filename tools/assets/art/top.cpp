// "top.bmp": the demo reads it and never draws it; it holds the palette as a ramp, one column
// per colour index, so that it shows the demo's colours in any viewer.
#include "art/art.h"
#include "art/picture.h"

std::vector<uint8_t> make_top_bmp() {
  Picture picture(256, 32);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.at(x, y) = static_cast<uint8_t>(x);
  return encode_bmp(picture);
}
