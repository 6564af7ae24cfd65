/*
 * Reads and writes small text files whole, and reports trouble as a sentence that names the path
 * instead of throwing it.
 */
#include "host/native/settings_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "pc/data_file.h"
#include "viewer/whole_file.h"

ReadText read_settings_file(const std::filesystem::path& path) {
  ReadText read;
  const DataFile opened = open_data_file(path.c_str());
  if (opened.not_a_file) {
    read.problem = path.string() + " is " + opened.not_a_file + ", not a regular file";
  } else if (!opened.file) {
    // A missing file leaves both text and problem empty, which callers can tell from an empty
    // file: that one gives a text of no length.
    if (opened.error != ENOENT)
      read.problem = "cannot read " + path.string() + ": " + std::strerror(opened.error);
  } else {
    std::string text;
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, opened.file)) > 0) text.append(block, got);
    // fread returns 0 at the end and on an error alike; on an error the part already read is
    // dropped.
    if (std::ferror(opened.file)) {
      read.problem = "cannot read " + path.string() + ": " + std::strerror(errno);
    } else {
      read.text = std::move(text);
    }
    std::fclose(opened.file);
  }
  return read;
}

std::string write_file_whole(const std::filesystem::path& path, std::string_view text) {
  std::error_code error;
  // A folder that exists already is no error here.
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return "cannot make " + path.parent_path().string() + ": " + error.message();
  const std::string problem = write_whole_file(path.string(), text, Replace::allowed, true);
  return problem.empty() ? "" : "cannot write " + path.string() + ": " + problem;
}
