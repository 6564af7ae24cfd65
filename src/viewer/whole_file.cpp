/*
 * Writes a file under a random hidden name in the target's folder, so that one link() or rename()
 * within that folder can put it in place. The constructor checks the name and opens the hidden
 * file, write() appends to it, and commit() closes it, so commit() comes once and last. A failed
 * commit() and the destructor both end in remove(), which gives up whatever is still held: the
 * descriptor, the hidden name and the slot.
 */
#include "viewer/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "viewer/unfinished_files.h"

namespace {

// Makes sure the folder's entries written so far reach the disk.
bool sync_folder(const std::string& path, std::string* error) {
  const std::string folder = folder_of(path);
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The error text is taken before close(), which may change errno.
  if (descriptor < 0 || fsync(descriptor) != 0) {
    *error = std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return false;
  }
  close(descriptor);
  return true;
}

}  // namespace

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The slash stays, so folder + name is a path again, and "/name" gives "/" rather than the empty
  // text of a bare name.
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

const char* output_name_refusal_text(const char* target, Replace replace, int* failure) {
  struct stat existing;
  // lstat() looks at a link itself, so one that points nowhere is refused too instead of passing
  // as a free name.
  if (lstat(target, &existing) != 0) {
    if (errno == ENOENT) return nullptr;
    *failure = errno;
    return "";
  }
  if (S_ISLNK(existing.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(existing.st_mode)) return "it exists and is not a regular file";
  if (replace == Replace::refused) return "it exists";
  // rename() needs no write permission on the file it replaces, so this test is what protects a
  // read-only one: 0444 is refused, 0644 passes.
  if ((existing.st_mode & 0222) == 0) return "it exists and is read-only";
  return nullptr;
}

std::string output_name_refusal(const std::string& target, Replace replace) {
  int failure = 0;
  const char* refusal = output_name_refusal_text(target.c_str(), replace, &failure);
  if (!refusal) return {};
  return failure ? std::strerror(failure) : refusal;
}

std::string hidden_name_beside(const std::string& target) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(getpid()));
  const std::string folder = folder_of(target);
  // Short enough for any file system's longest name with the dot and the suffix.
  const std::string name = target.substr(folder.size()).substr(0, 200);
  std::string suffix(6, 'x');
  // sizeof counts the closing NUL, hence the - 1: an index from 0 to 61.
  for (char& letter : suffix) letter = letters[random() % (sizeof letters - 1)];
  return folder + "." + name + "." + suffix;
}

WholeFile::WholeFile(const std::string& target, Replace replace, std::string* error)
    : target_(target), replace_(replace) {
  if (target.empty() || target.back() == '/') {
    *error = "it names a folder, not a file";
    return;
  }
  if (std::string refusal = output_name_refusal(target, replace); !refusal.empty()) {
    *error = refusal;
    return;
  }
  // Only a name already taken is worth another try; other errors would come back each time.
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    temporary_ = hidden_name_beside(target);
    // O_EXCL creates a new file or fails: it never follows a link nor opens what is there.
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    *error = std::strerror(errno);
    // No file was created under this name, so remove() must not unlink it.
    temporary_.clear();
    return;
  }
  slot_ = list_unfinished(temporary_.c_str(), false);
}

WholeFile::~WholeFile() { remove(); }

// Each member is reset once given up, so a second call, as from the destructor after commit(),
// does nothing.
void WholeFile::remove() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  // Unlisted only after the unlink, so a signal in between still finds the file listed.
  unlist_unfinished(slot_);
  slot_ = -1;
}

int write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, or the loop would never end.
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

bool WholeFile::write(std::string_view bytes, std::string* error) {
  if (const int failure = write_all(descriptor_, bytes); failure != 0) {
    *error = std::strerror(failure);
    return false;
  }
  return true;
}

bool WholeFile::commit(bool durable, std::string* error) {
  int failure = durable && fsync(descriptor_) != 0 ? errno : 0;
  // close() reports what a network file system could not store.
  if (close(descriptor_) != 0 && failure == 0) failure = errno;
  // Cleared even when close() failed, so that remove() does not close the number again.
  descriptor_ = -1;
  // The shared failure branch below reads errno, and close() may have changed it since fsync()
  // failed.
  errno = failure;
  bool done = failure == 0;
  if (done) {
    if (replace_ == Replace::refused) {
      // link() fails when anything took the name meanwhile; rename() would replace it.
      done = link(temporary_.c_str(), target_.c_str()) == 0;
    } else {
      // Checked again because the name may have been taken or changed since the constructor
      // looked.
      const std::string refusal = output_name_refusal(target_, replace_);
      if (!refusal.empty()) {
        *error = refusal;
        remove();
        return false;
      }
      done = std::rename(temporary_.c_str(), target_.c_str()) == 0;
      if (done) temporary_.clear();
    }
  }
  if (!done) {
    *error = std::strerror(errno);
    remove();
    return false;
  }
  remove();  // the hidden name, when link() put the file in place
  // The target has its name by now: when the folder's sync fails, the answer is false but the
  // whole file stays.
  return !durable || sync_folder(target_, error);
}

std::string write_whole_file(const std::string& target, std::string_view bytes, Replace replace,
                             bool durable) {
  std::string error;
  WholeFile file(target, replace, &error);
  // The first step that fails sets the error and skips the rest; the destructor then removes the
  // hidden file.
  if (!file.open() || !file.write(bytes, &error) || !file.commit(durable, &error)) return error;
  return {};
}
