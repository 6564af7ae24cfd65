#include "gfx/bmp32.h"

#include <cstdlib>
#include <cstring>

namespace {

// Every failure ends here, after its own message: nothing is kept of the pixels or the file.
uint32_t fail_bmp32(FILE* file, Image* image, const char* path) {
  free(image->pixels);
  image->pixels = nullptr;
  if (file) fclose(file);
  printf("Couldn't load %s!\n", path);
  return 0;
}

// The pixel-data size from the width and height when the file leaves it 0: rows of
// (width x bits + 7) / 8 bytes, unpadded, |height| of them. False when the row length does not
// fit 32-bit signed arithmetic or the size does not fit 32 bits.
bool computed_size(int32_t width, int32_t height, uint32_t bits, uint32_t* size) {
  const int64_t row_bits = int64_t(width) * bits + 7;
  if (row_bits > INT32_MAX) return false;
  const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
  const int64_t total = row_bits / 8 * rows;
  if (total > UINT32_MAX) return false;
  *size = uint32_t(total);
  return true;
}

}  // namespace

uint32_t read_le_value(FILE* file, int32_t offset, int32_t count) {
  if (fseek(file, offset, SEEK_SET) != 0) return 0;
  uint32_t value = 0;
  for (int32_t i = 0; i < count; ++i) value |= uint32_t(uint8_t(fgetc(file))) << (8 * i);
  return value;
}

uint32_t load_bmp32(const char* path, Image* image) {
  memset(image, 0, sizeof *image);
  FILE* file = fopen(path, "rb");
  if (!file) {
    printf("Couldn't open %s\n", path);
    return fail_bmp32(nullptr, image, path);
  }
  if (fgetc(file) != 0x42 || fgetc(file) != 0x4D) {
    printf("Invalid BMP headerl");
    return fail_bmp32(file, image, path);
  }
  const uint32_t data_offset = read_le_value(file, 10, 4);
  image->width = int32_t(read_le_value(file, 18, 4));
  image->height = int32_t(read_le_value(file, 22, 4));
  const uint16_t bits = uint16_t(read_le_value(file, 28, 2));
  uint32_t size = read_le_value(file, 34, 4);
  if (bits != 32) {
    printf("bpp was %u\n", unsigned(bits));
    return fail_bmp32(file, image, path);
  }
  if (image->width < 0 || (size == 0 && !computed_size(image->width, image->height, bits, &size))) {
    printf("Invalid size %dx%d\n", image->width, image->height);
    return fail_bmp32(file, image, path);
  }
  image->pixels = size ? static_cast<uint8_t*>(malloc(size)) : nullptr;
  if (!image->pixels) {
    printf("Couldn't allocate %u bytes\n", size);
    return fail_bmp32(file, image, path);
  }
  fseek(file, long(data_offset), SEEK_SET);
  const size_t got = fread(image->pixels, 1, size, file);
  if (got < size) {
    printf("Only read %u/%u bytes\n", unsigned(got), size);
    return fail_bmp32(file, image, path);
  }
  fclose(file);
  return size;
}

void pack_pixels(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
  const int32_t count = int32_t(int64_t(width) * height);  // wraps as 32-bit arithmetic does
  for (int64_t i = 0; i < count; ++i) {
    destination[3 * i] = source[4 * i];
    destination[3 * i + 1] = source[4 * i + 1];
    destination[3 * i + 2] = source[4 * i + 2];
  }
}
