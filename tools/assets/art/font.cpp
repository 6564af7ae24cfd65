// "font3.bmp": the scroll text's 16 x 16 glyphs in a 256 x 256 grid, code c in the cell at
// column (c mod 16) x 16 and row (c div 16) x 16. The printable ASCII codes 33 to 126 are
// rasterised from a bold sans-serif system font, filled with a gradient from white-hot at the
// top to orange at the baseline, and ringed with a dark outline so that they read over any
// background; every other cell is empty (colour 0, transparent).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "art/art.h"
#include "art/fixed_math.h"
#include "art/picture.h"

namespace {

constexpr int cell = 16;
constexpr FT_F26Dot6 pixel_size = 15 * 64;  // 26.6 fixed point
constexpr int baseline = 13;                // cell row the glyphs stand on
constexpr int max_ink_width = 12;           // plus the outline, 14: the scroller's advance
constexpr int max_ink_rows = cell - 1;      // below the outline's top row
constexpr uint8_t outline_index = 3;        // deep blue-violet

// Ends the generator with one line: the font is a system file that may be missing or broken.
[[noreturn]] void font_failure(const char* what, FT_Error error) {
  std::fprintf(stderr, "vantre-assets: %s %s (FreeType error %d)\n", what, VANTRE_ART_FONT, error);
  std::exit(1);
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// The fill's colour index on a cell row: white at the top, through yellow, to orange at the
// baseline and a deeper orange below it.
uint8_t fill_index(int row) { return static_cast<uint8_t>(clamp_int(254 - 9 * (row - 1), 120, 254)); }

void load_glyph(FT_Face face, unsigned code) {
  if (const FT_Error error = FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
    font_failure("cannot render a glyph of", error);
}

bool fits(const FT_Bitmap& bitmap) {
  return static_cast<int>(bitmap.width) <= max_ink_width && static_cast<int>(bitmap.rows) <= max_ink_rows;
}

// Renders one code, squeezed when its ink would be wider than max_ink_width or taller than
// max_ink_rows; the hinter may round a squeezed glyph a pixel larger, so the squeeze
// tightens until the glyph fits.
const FT_Bitmap& render(FT_Face face, unsigned code) {
  load_glyph(face, code);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const auto natural_width = static_cast<FT_Fixed>(bitmap.width);
  const auto natural_rows = static_cast<FT_Fixed>(bitmap.rows);
  for (int tighten = 0; !fits(bitmap) && tighten < 4; ++tighten) {
    FT_Matrix squeeze{0x10000, 0, 0, 0x10000};
    if (natural_width > max_ink_width) squeeze.xx = ((max_ink_width - tighten) << 16) / natural_width;
    if (natural_rows > max_ink_rows) squeeze.yy = ((max_ink_rows - tighten) << 16) / natural_rows;
    FT_Set_Transform(face, &squeeze, nullptr);
    load_glyph(face, code);
    FT_Set_Transform(face, nullptr, nullptr);
  }
  if (!fits(bitmap)) font_failure("cannot fit a glyph into its cell from", 0);
  return bitmap;
}

void draw_glyph_cell(Picture& font, FT_Face face, unsigned code) {
  const FT_Bitmap& bitmap = render(face, code);
  const int left = (cell - static_cast<int>(bitmap.width)) / 2;
  // Glyphs that would reach past the cell (the underscore) are moved back inside it, below
  // the outline's top row.
  const int top = clamp_int(baseline - face->glyph->bitmap_top, 1, cell - static_cast<int>(bitmap.rows));
  int coverage[cell][cell] = {};
  for (unsigned r = 0; r < bitmap.rows; ++r)
    for (unsigned c = 0; c < bitmap.width; ++c)
      coverage[top + r][left + c] = bitmap.buffer[r * bitmap.pitch + c];
  const int cell_x = static_cast<int>(code % 16) * cell;
  const int cell_y = static_cast<int>(code / 16) * cell;
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      uint8_t index = 0;
      if (const int v = coverage[y][x]; v > 0) {
        const int weight = v >= 128 ? 256 : 2 * v;
        index = static_cast<uint8_t>(outline_index + (fill_index(y) - outline_index) * weight / 256);
      } else {
        for (int dy = -1; dy <= 1 && index == 0; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (y + dy >= 0 && y + dy < cell && x + dx >= 0 && x + dx < cell &&
                coverage[y + dy][x + dx] >= 64)
              index = outline_index;
      }
      font.at(cell_x + x, cell_y + y) = index;
    }
  }
}

}  // namespace

std::vector<uint8_t> make_font_bmp() {
  FT_Library raw_library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&raw_library)) font_failure("cannot start FreeType for", error);
  const LibraryHandle library(raw_library);
  FT_Face raw_face = nullptr;
  if (const FT_Error error = FT_New_Face(library.get(), VANTRE_ART_FONT, 0, &raw_face))
    font_failure("cannot open the font", error);
  const FaceHandle face(raw_face);
  if (const FT_Error error = FT_Set_Char_Size(face.get(), pixel_size, pixel_size, 72, 72))
    font_failure("cannot size the font", error);

  Picture font(cell * 16, cell * 16);
  for (unsigned code = 33; code <= 126; ++code) draw_glyph_cell(font, face.get(), code);
  return encode_bmp(font);
}
