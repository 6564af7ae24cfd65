#pragma once
// A file written whole or not at all: the bytes go to a fresh hidden file beside the target,
// which becomes the target only when it is complete. A run that fails (exit() included), or
// is ended by SIGINT, SIGTERM or SIGHUP, removes it, so no partial file is ever left behind.
#include <string>

class OutputFile {
 public:
  // Creates the hidden file; `error` says why when it cannot (the file is then not open()).
  OutputFile(const std::string& target, std::string* error);
  // Removes the hidden file unless it became the target.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool open() const { return !temporary_.empty(); }
  const std::string& temporary() const { return temporary_; }
  const std::string& target() const { return target_; }

  // Renames the hidden file to the target; false with `error` set when that fails.
  bool commit(std::string* error);

 private:
  std::string target_;
  std::string temporary_;
  int slot_ = -1;  // its place in the list the signal handler removes
};
