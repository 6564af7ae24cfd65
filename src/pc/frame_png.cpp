/*
 * Turns 8-bit palettes into the colours the DAC shows and writes a frame as an indexed PNG through
 * libpng's simplified API.
 */
#include "pc/frame_png.h"

#include <png.h>

#include "pc/frame_size.h"
#include "pc/shown_colours.h"

std::array<uint8_t, 768> shown_palette(const std::array<uint8_t, 768>& palette) {
  std::array<uint8_t, 768> dac{};
  // Drops the two low bits that a 6-bit DAC level cannot hold: 255 becomes 63.
  for (size_t i = 0; i < palette.size(); ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  return shown_dac(dac.data());
}

// Returns an empty string on success, otherwise the reason.
std::string write_frame_png(const char* path, const uint8_t* frame,
                            const std::array<uint8_t, 768>& palette) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = frame_width;
  image.height = frame_height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  if (png_image_write_to_file(&image, path, 0, frame, frame_width, palette.data())) return {};
  std::string message = image.message;
  png_image_free(&image);
  return message.empty() ? "cannot write the file" : message;
}
