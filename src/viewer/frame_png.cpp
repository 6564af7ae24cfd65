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

// A pixel's width to its height, as PNG's pHYs chunk gives it: the pixels per unit across and
// down, with the unit unknown (an aspect only).
struct PixelAspect {
  uint32_t per_unit_x;
  uint32_t per_unit_y;
};

// 320 x 200 shown at 4:3: each pixel 5 wide for 6 tall, so 6 across for every 5 down.
constexpr PixelAspect vga_pixel{6, 5};
constexpr PixelAspect square_pixel{1, 1};

void put_be32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The pHYs chunk, length, type, data and CRC, as it follows IHDR.
std::vector<uint8_t> phys_chunk(PixelAspect aspect) {
  std::vector<uint8_t> chunk;
  put_be32(chunk, 9);
  const size_t typed = chunk.size();
  for (char c : {'p', 'H', 'Y', 's'}) chunk.push_back(static_cast<uint8_t>(c));
  put_be32(chunk, aspect.per_unit_x);
  put_be32(chunk, aspect.per_unit_y);
  chunk.push_back(PNG_RESOLUTION_UNKNOWN);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = typed; i < chunk.size(); ++i) {
    crc ^= chunk[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put_be32(chunk, ~crc);
  return chunk;
}

// Encodes `image` (set up but for the version) from `buffer` with the pixel aspect: the file's
// bytes, or empty with `error` set. libpng's simplified writer has no pHYs, so the chunk goes in
// after IHDR, whose end lies at a fixed place: the signature, then 25 bytes.
std::string encode_png(png_image& image, const void* buffer, int row_stride, const void* colormap,
                       PixelAspect aspect, std::string* error) {
  image.version = PNG_IMAGE_VERSION;
  png_alloc_size_t size = 0;
  std::string encoded;
  if (png_image_write_get_memory_size(image, size, 0, buffer, row_stride, colormap)) {
    encoded.resize(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, buffer, row_stride,
                                   colormap))
      encoded.clear();
  }
  if (encoded.empty()) {
    *error = image.message[0] ? image.message : "cannot encode the picture";
    png_image_free(&image);
    return {};
  }
  constexpr size_t ihdr_end = 8 + 25;
  const std::vector<uint8_t> chunk = phys_chunk(aspect);
  encoded.insert(encoded.begin() + ihdr_end, chunk.begin(), chunk.end());
  return encoded;
}

}  // namespace

std::string frame_png(const uint8_t* frame, const std::array<uint8_t, 768>& palette,
                      std::string* error) {
  png_image image{};
  image.width = frame_width;
  image.height = frame_height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  return encode_png(image, frame, frame_width, palette.data(), vga_pixel, error);
}

std::string rgb_png(const uint32_t* pixels, int width, int height, std::string* error) {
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
  return encode_png(image, rgb.data(), width * 3, nullptr, square_pixel, error);
}
