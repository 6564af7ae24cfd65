#include "viewer/frame_png.h"

#include <png.h>

#include <vector>

#include "pc/frame_size.h"
#include "pc/shown_colours.h"

std::array<uint8_t, 768> shown_palette(const std::array<uint8_t, 768>& palette) {
  std::array<uint8_t, 768> dac{};
  for (size_t i = 0; i < palette.size(); ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  return shown_dac(dac.data());
}

namespace {

// Writes `image` (set up but for the version) from `buffer`; the failure text, or empty.
std::string write_png(png_image& image, const char* path, const void* buffer, int row_stride,
                      const void* colormap) {
  image.version = PNG_IMAGE_VERSION;
  if (png_image_write_to_file(&image, path, 0, buffer, row_stride, colormap)) return {};
  std::string message = image.message;
  png_image_free(&image);
  return message.empty() ? "cannot write the file" : message;
}

}  // namespace

std::string write_frame_png(const char* path, const uint8_t* frame,
                            const std::array<uint8_t, 768>& palette) {
  png_image image{};
  image.width = frame_width;
  image.height = frame_height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  return write_png(image, path, frame, frame_width, palette.data());
}

std::string write_rgb_png(const char* path, const uint32_t* pixels, int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  png_image image{};
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return write_png(image, path, rgb.data(), width * 3, nullptr);
}
