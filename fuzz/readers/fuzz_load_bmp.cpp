// The 8-bit BMP reader through its core, which reports failures instead of ending the process.
#include <cstdlib>

#include "fuzz_input.h"
#include "gfx/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* messages = fopen("/dev/null", "w");
  Image image{};
  if (read_bmp(input_path(data, size), &image, messages)) {
    require(image.pixels != nullptr, "a picture read without pixels");
    free(image.pixels);
  } else {
    require(image.pixels == nullptr, "a failed read left a pixel buffer");
  }
  return 0;
}
