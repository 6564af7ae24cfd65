#pragma once
// Special files to put where a regular file is expected: one of each kind, with the words a
// refusal names it by.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

enum class SpecialKind { fifo, directory, socket, char_device };

struct SpecialFile {
  SpecialKind kind;
  const char* words;  // "a named pipe", as in "x is a named pipe, not a regular file"
};

inline const std::vector<SpecialFile>& special_files() {
  static const std::vector<SpecialFile> all = {{SpecialKind::fifo, "a named pipe"},
                                               {SpecialKind::directory, "a directory"},
                                               {SpecialKind::socket, "a socket"},
                                               {SpecialKind::char_device, "a character device"}};
  return all;
}

// Named in a test's listing by its words, not by its bytes.
inline void PrintTo(const SpecialFile& file, std::ostream* out) { *out << file.words; }

// Makes a special file of `kind` at `path` (which must not exist); the character device is a
// link to /dev/zero, which reads without end.
inline void make_special_file(SpecialKind kind, const std::filesystem::path& path) {
  bool made = false;
  switch (kind) {
    case SpecialKind::fifo: made = mkfifo(path.c_str(), 0600) == 0; break;
    case SpecialKind::directory: made = std::filesystem::create_directory(path); break;
    case SpecialKind::char_device:
      std::filesystem::create_symlink("/dev/zero", path);
      made = true;
      break;
    case SpecialKind::socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.string().size() >= sizeof address.sun_path) break;
      std::strcpy(address.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) close(fd);
      break;
    }
  }
  if (!made) throw std::runtime_error("cannot make " + path.string());
}
