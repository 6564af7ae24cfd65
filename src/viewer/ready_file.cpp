#include "viewer/ready_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "viewer/whole_file.h"

namespace {

// Every path in place, so that a handler never reads memory being freed.
char target_path[4096];
char hidden_path[4096];
char folder_path[4096];

// Two buffers: one is ready while the other is filled. A handler counts itself in `writers`
// before it reads which one is ready, and the filling waits for no handler.
struct Bytes {
  char data[ready_file_capacity];
  size_t size = 0;
};
Bytes buffers[2];
std::atomic<int> ready{-1};  // the buffer ready, -1 for none
std::atomic<int> writers{0};

bool copy_path(char (&to)[4096], const std::string& from) {
  if (from.size() >= sizeof to) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

void write_whole(const Bytes& bytes) {
  const int descriptor =
      open(hidden_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return;
  bool whole = write_all(descriptor, {bytes.data, bytes.size}) == 0 && fsync(descriptor) == 0;
  whole = close(descriptor) == 0 && whole;
  int failure = 0;
  whole = whole && !output_name_refusal_text(target_path, Replace::allowed, &failure) &&
          std::rename(hidden_path, target_path) == 0;
  if (!whole) {
    unlink(hidden_path);
    return;
  }
  const int folder = open(folder_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

}  // namespace

void ready_file_at(const std::string& target) {
  ready_file_drop();
  const std::string folder = folder_of(target);
  if (!copy_path(target_path, target) || !copy_path(hidden_path, hidden_name_beside(target)) ||
      !copy_path(folder_path, folder.empty() ? "." : folder))
    target_path[0] = '\0';
}

bool ready_file_keep(std::string_view bytes) {
  if (bytes.size() > ready_file_capacity || writers.load() > 0) return false;
  const int next = ready.load() == 0 ? 1 : 0;
  std::memcpy(buffers[next].data, bytes.data(), bytes.size());
  buffers[next].size = bytes.size();
  ready.store(next);
  return true;
}

void ready_file_drop() { ready.store(-1); }

void ready_file_write() {
  const int saved_errno = errno;
  writers.fetch_add(1);
  const int which = ready.load();
  if (which >= 0 && target_path[0] != '\0') write_whole(buffers[which]);
  writers.fetch_sub(1);
  errno = saved_errno;
}
