#pragma once
// A file made whole or not at all. Its bytes go to a fresh hidden file beside its name, created
// with O_EXCL (so never through a symbolic link or into a file that exists), which is renamed
// onto the name only when complete. A name held by a symbolic link, a read-only file or anything
// but a regular file is refused; a regular file there is replaced only when `Replace::allowed`
// (it then keeps its other hard links' old bytes, as `mv` does). Until it is in place the hidden
// file is listed in unfinished_files, so exit() or an ending signal removes it.
#include <cstdint>
#include <string>
#include <string_view>

enum class Replace { allowed, refused };

// Why `target` cannot be made, or empty when it can: it is a symbolic link, not a regular file,
// read-only, or (with Replace::refused) there at all.
std::string output_name_refusal(const std::string& target, Replace replace);
// The same, async-signal-safe: a fixed text, or null when the name can be made; where lstat
// itself fails, "" with its errno in `failure`.
const char* output_name_refusal_text(const char* target, Replace replace, int* failure);

// Writes all of `bytes` to `descriptor`, again after an interrupted write; 0, or the errno of
// the failure (ENOSPC for a write that stored nothing). Async-signal-safe.
int write_all(int descriptor, std::string_view bytes);

// "folder/" of "folder/name", empty for a bare name.
std::string folder_of(const std::string& path);

// "name.XXXXXX" beside the last part of `target`, hidden: ".name.aB3xYz".
std::string hidden_name_beside(const std::string& target);

class WholeFile {
 public:
  // Creates the hidden file; on failure `error` says why and the file is not open().
  WholeFile(const std::string& target, Replace replace, std::string* error);
  // Removes the hidden file unless it was put in place.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool open() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  const std::string& temporary() const { return temporary_; }
  const std::string& target() const { return target_; }

  // Writes all of `bytes` at the end of the hidden file; false with `error` set on failure.
  bool write(std::string_view bytes, std::string* error);
  // Puts the file in place: with `durable`, its bytes and then its folder's entry reach the
  // disk first. False with `error` set when any step fails (the hidden file is then removed).
  bool commit(bool durable, std::string* error);

 private:
  void remove();

  std::string target_;
  std::string temporary_;
  Replace replace_;
  int descriptor_ = -1;
  int slot_ = -1;  // its place in the list of unfinished files
};

// Writes `bytes` as `target`, whole or not at all. Returns an empty string on success, else why.
std::string write_whole_file(const std::string& target, std::string_view bytes, Replace replace,
                             bool durable);
