#include "viewer/unfinished_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

enum State : int { free_slot, writing, listed };

// Each slot holds its path in place, so that a handler never reads memory being freed.
struct Slot {
  std::atomic<int> state{free_slot};
  bool folder = false;
  char path[4096];
};

constexpr size_t slot_count = 64;
std::array<Slot, slot_count> slots;

// Removes the files in the folder open as `descriptor`, reading it with the system call
// itself: readdir may allocate, which a signal handler must not.
void empty_folder(int descriptor) {
  alignas(8) static char entries[8192];  // one handler at a time: the ending signals are masked
  lseek(descriptor, 0, SEEK_SET);
  for (;;) {
    const long count = syscall(SYS_getdents64, descriptor, entries, sizeof entries);
    if (count <= 0) return;
    for (long at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        unlinkat(descriptor, name, 0);
      at += entry->d_reclen;
    }
  }
}

void remove_folder(const char* path) {
  // Workers may still add a file while it is emptied: empty it until it can go.
  for (int pass = 0; pass < 100; ++pass) {
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return;
    empty_folder(descriptor);
    close(descriptor);
    if (rmdir(path) == 0 || errno != ENOTEMPTY) return;
  }
}

}  // namespace

int list_unfinished(const char* path, bool folder) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(remove_unfinished_files); });
  const size_t length = std::strlen(path);
  for (size_t i = 0; i < slot_count; ++i) {
    if (length >= sizeof slots[i].path) return -1;
    int expected = free_slot;
    if (!slots[i].state.compare_exchange_strong(expected, writing)) continue;
    std::memcpy(slots[i].path, path, length + 1);
    slots[i].folder = folder;
    slots[i].state.store(listed);
    return static_cast<int>(i);
  }
  return -1;
}

void unlist_unfinished(int slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < slot_count)
    slots[static_cast<size_t>(slot)].state.store(free_slot);
}

void remove_unfinished_files() {
  const int saved_errno = errno;
  for (Slot& slot : slots) {
    if (slot.state.load() != listed) continue;
    if (slot.folder) {
      remove_folder(slot.path);
    } else {
      unlink(slot.path);
    }
  }
  errno = saved_errno;
}
