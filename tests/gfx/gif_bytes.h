#pragma once
// Small GIF files written field by field, with code streams packed from lists of codes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The parts of a GIF file as the test writes them. The colour table is written as given,
// whatever the flags say.
struct GifFields {
  std::string signature = "GIF89a";
  uint8_t screen_flags = 0x81;  // a global colour table of 4 entries
  std::vector<uint8_t> table = std::vector<uint8_t>(12, 0x80);
  uint16_t width = 4;
  uint16_t height = 1;
  int min_code_size = 2;
  std::vector<uint8_t> data;  // the packed code stream
  size_t block_size = 255;    // data sub-blocks of at most this many bytes
  bool terminated = true;     // a zero-length sub-block and the trailer after the data
};

inline std::vector<uint8_t> gif_bytes(const GifFields& f) {
  std::vector<uint8_t> out(f.signature.begin(), f.signature.end());
  const uint8_t screen[7] = {uint8_t(f.width), uint8_t(f.width >> 8), uint8_t(f.height),
                             uint8_t(f.height >> 8), f.screen_flags, 0, 0};
  out.insert(out.end(), screen, screen + 7);
  out.insert(out.end(), f.table.begin(), f.table.end());
  const uint8_t image[10] = {0x2C, 0, 0, 0, 0, uint8_t(f.width), uint8_t(f.width >> 8),
                             uint8_t(f.height), uint8_t(f.height >> 8), 0};
  out.insert(out.end(), image, image + 10);
  out.push_back(uint8_t(f.min_code_size));
  for (size_t at = 0; at < f.data.size(); at += f.block_size) {
    const size_t length = std::min(f.block_size, f.data.size() - at);
    out.push_back(uint8_t(length));
    out.insert(out.end(), f.data.begin() + long(at), f.data.begin() + long(at + length));
  }
  if (f.terminated) {
    out.push_back(0);
    out.push_back(0x3B);
  }
  return out;
}

// Codes of given widths packed least significant bit first.
inline std::vector<uint8_t> pack_codes(const std::vector<std::pair<int, int>>& codes_and_widths) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (const auto& [code, width] : codes_and_widths) {
    bits |= uint32_t(code) << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) out.push_back(uint8_t(bits));
  }
  if (count > 0) out.push_back(uint8_t(bits));
  return out;
}

// Codes packed at the widths a GIF encoder uses: minimum code size + 1 after a clear code, one
// bit more each time the table's next code reaches a power of two, 12 at most. Every code but
// a clear code, the end code and the first code after a clear code defines a table entry.
inline std::vector<uint8_t> pack_codes(int min_code_size, const std::vector<int>& codes) {
  const int clear = 1 << min_code_size;
  int width = min_code_size + 1;
  int next = clear + 2;
  bool after_clear = false;
  std::vector<std::pair<int, int>> widths;
  for (int code : codes) {
    widths.emplace_back(code, width);
    if (code == clear) {
      width = min_code_size + 1;
      next = clear + 2;
      after_clear = true;
    } else if (code != clear + 1) {
      if (!after_clear && next < 4096 && ++next == 1 << width && width < 12) ++width;
      after_clear = false;
    }
  }
  return pack_codes(widths);
}
