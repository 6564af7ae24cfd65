// The whole-file reader: whatever the file holds comes back whole.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "gfx/load_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starts at -1 so that a load that never sets the length fails the check even on empty input,
  // where 0 would pass.
  int32_t length = -1;
  uint8_t* buffer = load_file(input_path(data, size), &length);
  require(length == int32_t(size), "the length is not the file's");
  require((buffer != nullptr) == (size > 0), "a buffer for an empty file, or none for a full one");
  // An empty file gives a null buffer, so the size test keeps memcmp from it.
  require(size == 0 || memcmp(buffer, data, size) == 0, "the buffer differs from the file");
  free(buffer);
  return 0;
}
