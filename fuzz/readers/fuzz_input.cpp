/*
 * Passes fuzz inputs to readers that accept only a path, through one memory file created on the
 * first call and reused.
 */
#include "fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

const char* input_path(const uint8_t* data, size_t size) {
  static int file = -1;
  static char path[32];
  if (file < 0) {
    file = memfd_create("fuzz-input", 0);
    require(file >= 0, "memfd_create failed");
    snprintf(path, sizeof path, "/proc/self/fd/%d", file);
  }
  // Emptying the file first drops the previous input's tail: 3 bytes written over 10 would
  // otherwise leave a file of 10.
  require(ftruncate(file, 0) == 0, "ftruncate failed");
  for (size_t done = 0; done < size;) {
    const ssize_t wrote = pwrite(file, data + done, size - done, off_t(done));
    require(wrote > 0, "pwrite failed");
    done += size_t(wrote);
  }
  return path;
}

void silence_stdout() { require(freopen("/dev/null", "w", stdout) != nullptr, "no /dev/null"); }

void require(bool holds, const char* what) {
  if (holds) return;
  fprintf(stderr, "contract broken: %s\n", what);
  abort();
}
