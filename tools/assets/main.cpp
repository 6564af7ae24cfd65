// vantre-assets DIR: writes the demo's data files into DIR, byte-identical on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "art/art.h"
#include "music/music.h"

namespace {

// Reports failure when the file cannot be opened, when fewer bytes are written than asked for, or
// when closing fails.
bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first in the expression so that the file is closed even after a short write.
  // Its result counts because buffered bytes may reach the disk, and fail, only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists.
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(argc == 2 ? stdout : stderr, "usage: vantre-assets DIR\n"
                 "Writes font3.bmp, top.bmp, logo.bmp, tile.bmp, skytile.bmp, pisara.dat and "
                 "people2.xm into DIR.\n"
                 "  --help  print this text and exit\n");
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  // An existing directory returns false here without setting an error, which is why the error code
  // is tested instead of the result.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "vantre-assets: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  const struct {
    const char* name;
    std::vector<uint8_t> (*make)();
  } files[] = {
      {"font3.bmp", make_font_bmp},     {"top.bmp", make_top_bmp},
      {"logo.bmp", make_logo_bmp},      {"tile.bmp", make_tile_bmp},
      {"skytile.bmp", make_skytile_bmp}, {"pisara.dat", make_plane_map},
      {"people2.xm", make_music_xm},
  };
  // Stops at the first failure; files already written stay.
  for (const auto& f : files) {
    if (!write_file(dir / f.name, f.make())) {
      std::fprintf(stderr, "vantre-assets: cannot write %s\n", (dir / f.name).c_str());
      return 1;
    }
  }
  return 0;
}
