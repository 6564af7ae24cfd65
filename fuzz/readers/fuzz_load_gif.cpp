// The GIF reader, asked first for the size and then for the pixels, into a buffer of exactly
// width x height bytes so that any write beyond it is caught.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "gfx/gif.h"

namespace {
constexpr int64_t largest_buffer = int64_t(1) << 22;  // larger pictures are only sized
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = input_path(data, size);
  uint8_t palette[768];
  int32_t width = 0;
  int32_t height = 0;
  const int32_t sized = load_gif(path, nullptr, palette, &width, &height);
  require(sized == 1 || sized == -2, "sizing gave a result other than 1 or -2");
  if (sized != 1) return 0;

  const int64_t count = width > 0 && height > 0 ? int64_t(width) * height : 0;
  if (count > largest_buffer) return 0;
  auto* pixels = static_cast<uint8_t*>(malloc(size_t(count)));
  uint8_t second_palette[768];
  int32_t second_width = 0;
  int32_t second_height = 0;
  const int32_t result = load_gif(path, pixels, second_palette, &second_width, &second_height);
  require(result == 1 || result == -3, "decoding gave a result other than 1 or -3");
  require(second_width == width && second_height == height, "the size changed between reads");
  require(memcmp(palette, second_palette, sizeof palette) == 0, "the palette changed");
  free(pixels);
  return 0;
}
