#pragma once
// The generator's pictures, each made once per test run, and the demo's reader run on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art.h"
#include "gfx/bmp.h"
#include "gfx/image.h"
#include "support/temp_dir.h"

struct PictureFile {
  const char* name;
  std::vector<uint8_t> (*make)();
};

inline const PictureFile picture_files[] = {
    {"font3.bmp", make_font_bmp}, {"top.bmp", make_top_bmp},         {"logo.bmp", make_logo_bmp},
    {"tile.bmp", make_tile_bmp},  {"skytile.bmp", make_skytile_bmp},
};

// A picture as the demo sees it: read from a file by read_bmp, with the line it printed.
struct ReadPicture {
  bool read = false;
  std::string report;
  Image image{};

  ReadPicture() = default;
  ReadPicture(const ReadPicture&) = delete;
  ReadPicture& operator=(const ReadPicture&) = delete;
  ~ReadPicture() { std::free(image.pixels); }

  uint8_t at(int x, int y) const { return image.pixels[y * image.width + x]; }
};

// Writes `bytes` to a file of the given name in a temporary folder and reads it back with
// read_bmp.
inline void read_back(const std::string& name, const std::vector<uint8_t>& bytes, ReadPicture* out) {
  const TempDir dir;
  const std::string path = dir.write(name, bytes);
  FILE* messages = std::tmpfile();
  ASSERT_NE(messages, nullptr);
  out->read = read_bmp(path.c_str(), &out->image, messages);
  std::rewind(messages);
  char line[256] = {};
  if (std::fgets(line, sizeof line, messages)) out->report = line;
  std::fclose(messages);
}

// The named picture, generated and read once for the whole run.
inline const ReadPicture& generated(const std::string& name) {
  static ReadPicture pictures[std::size(picture_files)];
  for (std::size_t i = 0; i < std::size(picture_files); ++i) {
    if (name != picture_files[i].name) continue;
    if (!pictures[i].read) read_back(name, picture_files[i].make(), &pictures[i]);
    return pictures[i];
  }
  ADD_FAILURE() << "no picture " << name;
  return pictures[0];
}
