// The 32-bit BMP reader: a picture it accepts holds exactly the file's bytes from the pixel-data
// offset on, and a refusal leaves no buffer behind.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "gfx/bmp32.h"

// The reader allocates whatever the image-size field asks for, up to 4 GiB. Allocations above
// 64 MiB (far beyond any input made here, with room for the fuzzer's own tables) fail instead, as
// they may on any heap: the reader takes its allocation-failure path, and the sanitizer is spared
// poisoning gigabytes of shadow memory at every release.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image image;
  memset(&image, 0xA5, sizeof image);  // the reader must clear the record itself
  const uint32_t read = load_bmp32(input_path(data, size), &image);
  static const uint8_t zeros[768] = {};
  require(memcmp(image.palette, zeros, sizeof zeros) == 0, "the palette is not all zero");
  if (read == 0) {
    require(image.pixels == nullptr, "a failed read left a pixel buffer");
    return 0;
  }
  require(size >= 14, "a picture from a file without a pixel-data offset");
  const uint64_t offset =
      uint64_t(data[10]) | uint64_t(data[11]) << 8 | uint64_t(data[12]) << 16 | uint64_t(data[13]) << 24;
  require(offset + read <= size, "more pixel bytes than the file holds");
  require(memcmp(image.pixels, data + offset, read) == 0, "the pixels differ from the file");
  // Where the data holds every pixel of the rows, repacked in place each keeps its first three.
  const int64_t count = int64_t(image.width) * std::abs(int64_t(image.height));
  if (count <= read / 4) {
    pack_pixels(image.pixels, image.pixels, int32_t(count), 1);
    for (int64_t i = 0; i < count; ++i) {
      require(memcmp(image.pixels + 3 * i, data + offset + 4 * i, 3) == 0, "a repacked pixel");
    }
  }
  free(image.pixels);
  return 0;
}
