/*
 * Serialises a picture into one byte vector strictly front to back, headers, then colour table,
 * then pixel rows, so the order of the appends is itself the file layout.
 */
#include "art/picture.h"

#include <cassert>

#include "demo/demo_palette.h"

namespace {

constexpr uint32_t file_header_length = 14;
constexpr uint32_t info_header_length = 40;
constexpr uint32_t colour_table_length = 256 * 4;
// 14 + 40 + 1024 = 1078, which must equal the number of bytes appended before the first pixel row.
constexpr uint32_t pixel_offset = file_header_length + info_header_length + colour_table_length;

// Appends the lowest `size` bytes of the value, least significant first, whatever the host's byte
// order: 1078 (0x436) in 4 bytes becomes 36 04 00 00.
void put_le(std::vector<uint8_t>& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> encode_bmp(const Picture& picture) {
  assert(picture.width > 0 && picture.width % 4 == 0 && picture.height > 0);
  const auto pixel_bytes = static_cast<uint32_t>(picture.pixels.size());
  std::vector<uint8_t> out;
  out.reserve(pixel_offset + pixel_bytes);
  out.push_back('B');
  out.push_back('M');
  put_le(out, pixel_offset + pixel_bytes, 4);  // file length
  put_le(out, 0, 4);                           // reserved
  put_le(out, pixel_offset, 4);
  put_le(out, info_header_length, 4);
  put_le(out, static_cast<uint32_t>(picture.width), 4);
  put_le(out, static_cast<uint32_t>(picture.height), 4);  // positive: bottom row first
  put_le(out, 1, 2);                                      // planes
  put_le(out, 8, 2);                                      // bits per pixel
  put_le(out, 0, 4);                                      // no compression
  put_le(out, pixel_bytes, 4);
  put_le(out, 2835, 4);  // 72 dots per inch, both ways
  put_le(out, 2835, 4);
  put_le(out, 256, 4);  // colours used
  put_le(out, 0, 4);    // all of them important
  // BMP table entries are blue, green, red and a zero byte, so each palette triple is written
  // backwards.
  for (int i = 0; i < 256; ++i) {
    out.push_back(demo_palette[3 * i + 2]);
    out.push_back(demo_palette[3 * i + 1]);
    out.push_back(demo_palette[3 * i + 0]);
    out.push_back(0);
  }
  // The picture holds its top row first, so the rows are walked in reverse.
  for (int y = picture.height - 1; y >= 0; --y) {
    const uint8_t* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
    out.insert(out.end(), row, row + picture.width);
  }
  return out;
}
