#pragma once
// Opening a data file for reading, binary. Only a regular file is opened: a FIFO, a device, a
// socket or a directory in its place is refused before anything waits on it or reads from it.
#include <cstdio>

struct DataFile {
  FILE* file = nullptr;              // open, or null
  const char* not_a_file = nullptr;  // what stands at the path instead: "a directory", ...
  int error = 0;                     // errno when the file could not be opened otherwise
};

// The line that refuses it: "<path> is a named pipe, not a regular file.\n", with the path.
constexpr char not_a_file_format[] = "%s is %s, not a regular file.\n";

DataFile open_data_file(const char* path);

// What stands at `path` if it exists and is not a regular file ("a directory", ...), else null.
const char* special_file_kind(const char* path);
