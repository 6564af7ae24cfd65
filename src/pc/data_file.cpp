#include "pc/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "a special file";
}

}  // namespace

const char* special_file_kind(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0 || S_ISREG(status.st_mode)) return nullptr;
  return kind_of(status.st_mode);
}

DataFile open_data_file(const char* path) {
  DataFile opened;
  // A socket cannot be opened at all: it is named from its status.
  opened.not_a_file = special_file_kind(path);
  if (opened.not_a_file) return opened;
  struct stat status;
  // Without waiting for a FIFO's writer; checked again on what was opened, which is what counts.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    opened.error = errno;
    return opened;
  }
  if (fstat(fd, &status) != 0) {
    opened.error = errno;
    close(fd);
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    opened.not_a_file = kind_of(status.st_mode);
    close(fd);
    return opened;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opened.file = fdopen(fd, "rb");
  if (!opened.file) {
    opened.error = errno;
    close(fd);
  }
  return opened;
}
