#pragma once
// The on-screen display's bitmap font, of our own design: the printable ASCII characters, five
// columns by nine rows each (seven on the baseline, two below it for descenders), in cells of
// six by eleven, drawn at a whole-number scale. Pure.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int glyph_columns = 5;
constexpr int glyph_rows = 9;
constexpr int cell_width = 6;    // a column apart
constexpr int cell_height = 11;  // two rows apart

// Each row's ink, the leftmost column in bit 4.
using OverlayGlyph = std::array<uint8_t, glyph_rows>;

// The glyph of a character; any character outside ' '..'~' shows as '?'.
const OverlayGlyph& overlay_glyph(char c);

// UTF-8 text as the font shows it: each character outside printable ASCII (a whole sequence,
// or a byte that begins none) one '?'.
std::string overlay_text(std::string_view utf8);
