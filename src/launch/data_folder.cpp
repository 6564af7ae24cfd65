#include "launch/data_folder.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "launch/options.h"

namespace fs = std::filesystem;

namespace {

// The first file the demo reads: a folder that holds it is taken for the data folder.
constexpr char first_data_file[] = "font3.bmp";

bool holds_data(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder / first_data_file, error);
}

}  // namespace

std::optional<fs::path> own_data_folder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path beside = executable.parent_path();
  // The build writes the data into data/ beside the programs; an installed copy finds it
  // through the path from its bin folder to its share folder.
  for (const fs::path& folder : {beside / "data", beside / VANTRE_INSTALLED_DATA_FROM_BIN}) {
    if (holds_data(folder)) return folder.lexically_normal();
  }
  return std::nullopt;
}

void enter_data_folder(const fs::path& given) {
  std::error_code error;
  if (!given.empty()) {
    fs::current_path(given, error);
    if (error) {
      std::fprintf(stderr, "vantre: --data %s: %s\n", given.c_str(), error.message().c_str());
      std::exit(usage_exit_code);
    }
    return;
  }
  // A folder found but not entered leaves the current one, where the demo reports the file.
  const fs::path found = find_data_folder(given);
  if (found != ".") fs::current_path(found, error);
}

fs::path find_data_folder(const fs::path& given) {
  if (!given.empty()) return given;
  if (holds_data(".")) return ".";
  return own_data_folder().value_or(".");
}
