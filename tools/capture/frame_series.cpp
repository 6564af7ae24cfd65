/*
 * Gathers a run's PNG files in a hidden folder beside the target and gives them their name with
 * one rename, so the target never shows a partial series. The constructor checks the name and
 * creates the folder, write() fills it, and commit() comes after the last write. A series
 * destroyed without a commit removes its folder.
 */
#include "frame_series.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "viewer/unfinished_files.h"

namespace {

// Why `folder` cannot be the series' name, or empty when it can.
std::string folder_refusal(const std::string& folder, Replace replace) {
  const std::string last = std::filesystem::path(folder).filename().string();
  if (last == "." || last == "..") return "name the folder itself, not . or ..";
  struct stat existing;
  // lstat does not follow a link, so a link is seen as one. A name that does not exist yet is
  // fine.
  if (lstat(folder.c_str(), &existing) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISLNK(existing.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(existing.st_mode)) return "it exists and is not a folder";
  if (replace == Replace::refused) return "it exists";
  std::error_code error;
  if (!std::filesystem::is_empty(folder, error)) return error ? error.message() : "it is a folder that is not empty";
  return {};
}

// "shots//" becomes "shots" and "/" stays. With a slash left on, filename() would be empty and
// lstat would follow a link.
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

FrameSeries::FrameSeries(const std::string& folder, Replace replace, std::string* error)
    : target_(without_trailing_slashes(folder)), replace_(replace) {
  if (std::string refusal = folder_refusal(target_, replace); !refusal.empty()) {
    *error = refusal;
    return;
  }
  // Only a hidden name already taken is worth another try; other errors end the loop. On failure
  // hidden_ stays empty.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string hidden = hidden_name_beside(target_);
    if (mkdir(hidden.c_str(), 0777) == 0) {
      hidden_ = hidden;
      slot_ = list_unfinished(hidden_.c_str(), true);
      return;
    }
    if (errno != EEXIST) break;
  }
  *error = std::strerror(errno);
}

FrameSeries::~FrameSeries() { remove(); }

// May run twice, as after a commit. The folder goes before its listing, so a signal in between
// still finds it listed.
void FrameSeries::remove() {
  std::error_code ignored;
  if (!hidden_.empty()) std::filesystem::remove_all(hidden_, ignored);
  hidden_.clear();
  unlist_unfinished(slot_);
  slot_ = -1;
}

std::string FrameSeries::write(const std::string& name, std::string_view bytes) const {
  return write_whole_file(hidden_ + "/" + name, bytes, Replace::refused, false);
}

bool FrameSeries::commit(std::string* error) {
  // Only an empty folder can have appeared or stayed at the name: rename() replaces nothing else.
  const unsigned flags = replace_ == Replace::refused ? RENAME_NOREPLACE : 0;
  if (renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, target_.c_str(), flags) != 0) {
    // Saved at once, since later calls may change errno.
    const int failure = errno;
    *error = failure == EEXIST && flags          ? "it exists"
             : failure == ENOTEMPTY || failure == EEXIST ? "it is a folder that is not empty"
                                                         : std::strerror(failure);
    remove();
    return false;
  }
  hidden_.clear();
  remove();
  return true;
}
