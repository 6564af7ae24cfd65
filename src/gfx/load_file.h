#pragma once
// The whole-file reader.
#include <cstdint>

// Reads the whole file into a new buffer and stores its length; null (length unwritten, a
// message printed) when the file cannot be opened, null without a message when it is empty.
uint8_t* load_file(const char* path, int32_t* length);
