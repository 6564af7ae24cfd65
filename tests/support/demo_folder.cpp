/*
 * Copies the demo's data into a temporary folder, where a test may remove, replace or resize files
 * without touching the originals, and runs a program there through run_child. Such edits must come
 * before the run that is to see them. The free functions build lists of matchers for the lines the
 * demo is expected to print.
 */
#include "support/demo_folder.h"

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using testing::Matcher;
using testing::MatchesRegex;

const char* const picture_names[5] = {"font3.bmp", "top.bmp", "logo.bmp", "tile.bmp",
                                      "skytile.bmp"};

DemoFolder::DemoFolder() {
  for (const fs::directory_entry& file : fs::directory_iterator(DATA_DIR))
    fs::copy_file(file.path(), path() / file.path().filename());
}

void DemoFolder::remove(const char* name) { fs::remove(path() / name); }

void DemoFolder::replace(const char* name, const fs::path& with) {
  fs::copy_file(with, path() / name, fs::copy_options::overwrite_existing);
}

// Shortening cuts the end off; lengthening fills up with zero bytes. The file must exist, or this
// throws.
void DemoFolder::resize(const char* name, std::uintmax_t bytes) {
  fs::resize_file(path() / name, bytes);
}

ChildResult DemoFolder::run(const char* program, const std::string& keys,
                            std::vector<std::string> arguments,
                            std::vector<std::string> environment) const {
  // These follow the caller's entries but precede the inherited ones in run_child, and the first
  // of equal names wins: a caller can still choose another driver.
  environment.push_back("SDL_VIDEODRIVER=dummy");
  environment.push_back("SDL_AUDIODRIVER=dummy");
  return run_child({program, std::move(arguments), path(), keys, std::move(environment)});
}

std::vector<Matcher<const std::string&>> start_up_lines(int pictures) {
  std::vector<Matcher<const std::string&>> lines{"VANTRE DEMO"};
  // `pictures` may be at most 5, the size of picture_names. The dot is escaped to match only
  // itself: font3.bmp becomes font3\.bmp.
  for (int i = 0; i < pictures; ++i)
    lines.push_back(MatchesRegex(std::regex_replace(picture_names[i], std::regex("\\."), "\\.") +
                                 ": [0-9]+x[0-9]+, colors: [0-9]+, size: [0-9]+ B"));
  return lines;
}

std::vector<Matcher<const std::string&>> then(std::vector<Matcher<const std::string&>> first,
                                              const std::vector<Matcher<const std::string&>>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}
