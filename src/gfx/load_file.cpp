#include "gfx/load_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/data_file.h"

uint8_t* load_file(const char* path, int32_t* length) {
  const DataFile opened = open_data_file(path);
  if (opened.not_a_file) {
    std::printf(not_a_file_format, path, opened.not_a_file);
    return nullptr;
  }
  FILE* file = opened.file;
  if (!file) {
    std::printf("Couldn't open file %s!\n", path);
    return nullptr;
  }
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::rewind(file);
  if (size < 0 || size > INT32_MAX) {  // no length, or one the caller's variable cannot hold
    std::fclose(file);
    std::printf(size < 0 ? "Couldn't read file %s!\n" : "Couldn't read file %s: too large!\n",
                path);
    return nullptr;
  }

  // A length of 0 asks for no buffer and yields a null pointer.
  uint8_t* buffer = size ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))) : nullptr;
  if (size && !buffer) {
    std::fclose(file);
    std::printf("Couldn't allocate memory for file %s!\n", path);
    return nullptr;
  }
  if (buffer) {
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    // A file that shrank under us: the rest is zeros, never stale heap bytes.
    std::memset(buffer + got, 0, static_cast<size_t>(size) - got);
  }
  std::fclose(file);
  *length = static_cast<int32_t>(size);
  return buffer;
}
