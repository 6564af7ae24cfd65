#pragma once
// Small BMP files written field by field, and temporary files to put them in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// The fields of a BMP file as the test writes them; every one may be set to anything.
struct BmpFields {
  std::string signature = "BM";
  int64_t pixel_offset = -1;  // -1: 54 + the colour table's length
  uint32_t info_length = 40;
  int32_t width = 4;
  int32_t height = 2;
  uint16_t depth = 8;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  std::vector<uint8_t> table;   // colour table bytes as in the file: blue, green, red, reserved
  std::vector<uint8_t> pixels;  // pixel data as in the file: bottom row first
};

inline void put_le(std::vector<uint8_t>& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> bmp_bytes(const BmpFields& f) {
  std::vector<uint8_t> out(f.signature.begin(), f.signature.end());
  const uint32_t offset = f.pixel_offset >= 0 ? static_cast<uint32_t>(f.pixel_offset)
                                              : static_cast<uint32_t>(54 + f.table.size());
  put_le(out, static_cast<uint32_t>(offset + f.pixels.size()), 4);  // file length
  put_le(out, 0, 4);
  put_le(out, offset, 4);
  put_le(out, f.info_length, 4);
  put_le(out, static_cast<uint32_t>(f.width), 4);
  put_le(out, static_cast<uint32_t>(f.height), 4);
  put_le(out, 1, 2);
  put_le(out, f.depth, 2);
  put_le(out, f.compression, 4);
  put_le(out, static_cast<uint32_t>(f.pixels.size()), 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, f.colours_used, 4);
  put_le(out, 0, 4);
  out.insert(out.end(), f.table.begin(), f.table.end());
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  return out;
}

// A colour table of `count` entries, entry i being (blue, green, red) = (i, i + 1, i + 2) * 4.
inline std::vector<uint8_t> ramp_table(int count) {
  std::vector<uint8_t> table;
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) table.push_back(static_cast<uint8_t>((i + c) * 4));
    table.push_back(0);
  }
  return table;
}

// A file named `name` in a temporary folder of its own, removed with it at the end.
struct TempFile {
  TempDir dir;
  std::string path;

  explicit TempFile(const std::string& name) : path((dir / name).string()) {}
  TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
      : path(dir.write(name, bytes)) {}

  const char* c_str() const { return path.c_str(); }
};
