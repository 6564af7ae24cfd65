#include "gfx/bmp32.h"

#include <cstdlib>
#include <cstring>

#include "gfx/little_endian.h"

namespace {

// Every failure ends here, after its own message: nothing is kept of the pixels or the file.
uint32_t fail_bmp32(FILE* file, Image* image, const char* path) {
  std::free(image->pixels);
  image->pixels = nullptr;
  if (file) std::fclose(file);
  std::printf("Couldn't load %s!\n", path);
  return 0;
}

// The pixel-data size from the width and height when the file leaves it 0: rows of
// (width x bits + 7) / 8 bytes, unpadded, |height| of them. False when the row length does not
// fit 32-bit signed arithmetic or the size does not fit 32 bits.
bool computed_size(int32_t width, int32_t height, uint32_t bits, uint32_t* size) {
  const int64_t row_bits = static_cast<int64_t>(width) * bits + 7;
  if (row_bits > INT32_MAX) return false;
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : static_cast<int64_t>(height);
  const int64_t total = row_bits / 8 * rows;
  if (total > UINT32_MAX) return false;
  *size = static_cast<uint32_t>(total);
  return true;
}

}  // namespace

uint32_t read_le_value(FILE* file, int32_t offset, int32_t count) {
  if (std::fseek(file, offset, SEEK_SET) != 0) return 0;
  return read_le(file, count);
}

uint32_t load_bmp32(const char* path, Image* image) {
  std::memset(image, 0, sizeof *image);
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    std::printf("Couldn't open %s\n", path);
    return fail_bmp32(nullptr, image, path);
  }
  if (std::fgetc(file) != 0x42 || std::fgetc(file) != 0x4D) {
    std::printf("Invalid BMP headerl");  // without a line end, as the original prints it
    return fail_bmp32(file, image, path);
  }
  const uint32_t data_offset = read_le_value(file, 10, 4);
  image->width = static_cast<int32_t>(read_le_value(file, 18, 4));
  image->height = static_cast<int32_t>(read_le_value(file, 22, 4));
  const uint16_t bits = static_cast<uint16_t>(read_le_value(file, 28, 2));
  uint32_t size = read_le_value(file, 34, 4);
  if (bits != 32) {
    std::printf("bpp was %u\n", static_cast<unsigned>(bits));
    return fail_bmp32(file, image, path);
  }
  if (image->width < 0 || (size == 0 && !computed_size(image->width, image->height, bits, &size))) {
    std::printf("Invalid size %dx%d\n", image->width, image->height);
    return fail_bmp32(file, image, path);
  }
  image->pixels = size ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
  if (!image->pixels) {
    std::printf("Couldn't allocate %u bytes\n", size);
    return fail_bmp32(file, image, path);
  }
  std::fseek(file, static_cast<long>(data_offset), SEEK_SET);
  const size_t got = std::fread(image->pixels, 1, size, file);
  if (got < size) {
    std::printf("Only read %u/%u bytes\n", static_cast<unsigned>(got), size);
    return fail_bmp32(file, image, path);
  }
  std::fclose(file);
  return size;
}

void pack_pixels(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
  const int32_t count = static_cast<int32_t>(static_cast<int64_t>(width) * height);  // wraps as 32-bit arithmetic does
  for (int64_t i = 0; i < count; ++i) {
    destination[3 * i] = source[4 * i];
    destination[3 * i + 1] = source[4 * i + 1];
    destination[3 * i + 2] = source[4 * i + 2];
  }
}
