/*
 * Turns messages and the key help into boxes of pixels placed on the output, and keeps them until
 * the content or the output's size changes. ScreenOverlay::set() marks new content by a new
 * generation, and boxes() lays it out again when that generation or the size differs from the last
 * layout's. Each box is built whole from its lines of text, moved to its place and only then cut
 * to the output. Measures are in characters and font pixels until a scale turns them into output
 * pixels.
 */
#include "viewer/screen_overlay.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "viewer/key_help.h"
#include "viewer/overlay_font.h"

namespace {

constexpr uint32_t text_ink = 0xFFFFFFFF;
constexpr uint32_t key_ink = 0xFFFFD24A;
constexpr int margin = 6;   // font pixels from the output's edge to a box
constexpr int padding = 4;  // font pixels from a box's edge to its text

struct BoxLine {
  std::string left;
  uint32_t left_ink = text_ink;
  std::string right;  // from the box's column on
};

// At most `columns` characters: the middle of a longer text gives way to "...".
std::string elided(const std::string& text, size_t columns) {
  // With 10 columns, a longer text keeps 7 characters: 2 from its start and 5 from its end, around
  // the three dots. The end gets the larger share.
  if (text.size() <= columns) return text;
  if (columns <= 3) return text.substr(0, columns);
  const size_t kept = columns - 3;
  const size_t head = kept / 3;
  return text.substr(0, head) + "..." + text.substr(text.size() - (kept - head));
}

// Where there is a right-hand text, the left one isn't measured, so it must end before `column`;
// help_panel picks its column to ensure that.
size_t line_columns(const BoxLine& line, size_t column) {
  return line.right.empty() ? line.left.size() : column + line.right.size();
}

// The size in font pixels of a box of `lines` lines `columns` characters wide.
int box_width(size_t columns) {
  // The last character needs no gap after it, hence one font pixel less; with no columns there is
  // none to take off.
  return 2 * padding + static_cast<int>(columns) * cell_width - (columns ? 1 : 0);
}
int box_height(size_t lines) { return 2 * padding + static_cast<int>(lines) * cell_height - 2; }

// The text columns that fit across `width` output pixels at `scale`, margins and padding off.
size_t columns_across(int width, int scale) {
  // The + 1 gives back the pixel that box_width takes off the last character, so that a box of
  // this many columns just fits. A narrow output gives 0 here, where a negative count would turn
  // into a huge size_t.
  const int inner = width / scale - 2 * margin - 2 * padding + 1;
  return inner > 0 ? static_cast<size_t>(inner / cell_width) : 0;
}

// Nothing is clipped here: the text must lie within the box, which holds because text_box sizes
// the box from the same lines that it draws.
void draw_text(OverlayBox& box, int x, int y, std::string_view text, uint32_t ink, int scale) {
  const int width = box.place.width;
  for (const char c : text) {
    const OverlayGlyph& glyph = overlay_glyph(c);
    for (int row = 0; row < glyph_rows; ++row) {
      for (int column = 0; column < glyph_columns; ++column) {
        // The highest of a glyph row's glyph_columns bits is its leftmost pixel.
        if (!(glyph[static_cast<size_t>(row)] >> (glyph_columns - 1 - column) & 1)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          uint32_t* out = box.pixels.data() +
                          static_cast<size_t>(y + row * scale + dy) * static_cast<size_t>(width) +
                          x + column * scale;
          std::fill(out, out + scale, ink);
        }
      }
    }
    x += cell_width * scale;
  }
}

// The edge, `scale` pixels wide, around the inside of the box.
void draw_edge(OverlayBox& box, int scale) {
  const auto width = static_cast<size_t>(box.place.width);
  const auto height = static_cast<size_t>(box.place.height);
  const auto edge = static_cast<size_t>(scale);
  for (size_t y = 0; y < height; ++y) {
    uint32_t* row = box.pixels.data() + y * width;
    // The subtraction can't wrap: the padding alone makes even an empty box taller and wider than
    // its edge.
    if (y < edge || y >= height - edge) {
      std::fill(row, row + width, overlay_edge);
      continue;
    }
    std::fill(row, row + edge, overlay_edge);
    std::fill(row + width - edge, row + width, overlay_edge);
  }
}

// A box of `lines` on the backdrop, at (0, 0), its right-hand texts from `column` on.
OverlayBox text_box(const std::vector<BoxLine>& lines, size_t column, int scale) {
  size_t columns = 0;
  for (const BoxLine& line : lines) columns = std::max(columns, line_columns(line, column));
  OverlayBox box{{0, 0, box_width(columns) * scale, box_height(lines.size()) * scale}, {}};
  box.pixels.assign(static_cast<size_t>(box.place.width) * static_cast<size_t>(box.place.height),
                    overlay_backdrop);
  draw_edge(box, scale);
  int line_y = padding * scale;
  for (const BoxLine& line : lines) {
    draw_text(box, padding * scale, line_y, line.left, line.left_ink, scale);
    const int right_x = (padding + static_cast<int>(column) * cell_width) * scale;
    draw_text(box, right_x, line_y, line.right, text_ink, scale);
    line_y += cell_height * scale;
  }
  return box;
}

// The part of `box` inside an output of width x height; an empty box where none is.
OverlayBox inside(OverlayBox box, int width, int height) {
  // A box at x = -10 that is 100 wide, on an output 80 wide, gives x0 = 0 and x1 = 80; each row's
  // copy then starts 10 pixels into the box's row.
  const PixelRect& p = box.place;
  const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
  const int x1 = std::min(p.x + p.width, width), y1 = std::min(p.y + p.height, height);
  if (x0 >= x1 || y0 >= y1) return {{0, 0, 0, 0}, {}};
  if (x0 == p.x && y0 == p.y && x1 == p.x + p.width && y1 == p.y + p.height) return box;
  OverlayBox part{{x0, y0, x1 - x0, y1 - y0}, {}};
  part.pixels.reserve(static_cast<size_t>(part.place.width) * static_cast<size_t>(part.place.height));
  for (int y = y0; y < y1; ++y) {
    const auto row = box.pixels.begin() + static_cast<ptrdiff_t>(y - p.y) * p.width + (x0 - p.x);
    part.pixels.insert(part.pixels.end(), row, row + (x1 - x0));
  }
  return part;
}

OverlayBox message_box(const std::vector<std::string>& messages, int width, int height) {
  const int scale = overlay_scale(height);
  const size_t columns = columns_across(width, scale);
  std::vector<BoxLine> lines;
  // Shortened after overlay_text, so that the characters counted are the ones drawn.
  for (const std::string& message : messages) lines.push_back({elided(overlay_text(message), columns), text_ink, {}});
  OverlayBox box = text_box(lines, 0, scale);
  box.place.x = box.place.y = margin * scale;
  return box;
}

OverlayBox help_panel(int width, int height) {
  size_t column = 0;
  // Two blank columns part the longest key text from the descriptions.
  for (const KeyHelp& key : key_help) column = std::max(column, std::string_view(key.keys).size() + 2);
  std::vector<BoxLine> lines{{"Keys", text_ink, {}}};
  for (const KeyHelp& key : key_help) lines.push_back({key.keys, key_ink, key.does});
  size_t columns = 0;
  for (const BoxLine& line : lines) columns = std::max(columns, line_columns(line, column));
  // The largest scale at which the whole panel fits inside the margins, else 1.
  int scale = overlay_scale(height);
  // Stops at 1 even if the panel still doesn't fit; the descriptions are then shortened below, and
  // what remains too large is cut by inside().
  while (scale > 1 && (columns > columns_across(width, scale) ||
                       (box_height(lines.size()) + 2 * margin) * scale > height))
    --scale;
  const size_t across = columns_across(width, scale);
  for (BoxLine& line : lines) {
    // Where no column is left for it, the description becomes empty and the line is measured by
    // its keys alone.
    if (!line.right.empty()) line.right = elided(line.right, across > column ? across - column : 0);
  }
  OverlayBox box = text_box(lines, column, scale);
  // Negative where the panel is wider than the output, which then loses about as much on either
  // side.
  box.place.x = (width - box.place.width) / 2;
  box.place.y = (height - box.place.height) / 2;
  return box;
}

}  // namespace

// One step for each 270 output rows, rounded to the nearest and at least 1: 1080 rows give 1215 /
// 270 = 4, 405 give 2 and 404 give 1.
int overlay_scale(int height) { return std::max(1, (height + 135) / 270); }

std::vector<OverlayBox> lay_out_overlay(const OverlayContent& content, int width, int height) {
  std::vector<OverlayBox> boxes;
  if (content.help) boxes.push_back(help_panel(width, height));
  // The messages come after the help panel, so drawing the boxes in order puts them on top where
  // the two overlap.
  if (!content.messages.empty()) boxes.push_back(message_box(content.messages, width, height));
  for (OverlayBox& box : boxes) box = inside(std::move(box), width, height);
  std::erase_if(boxes, [](const OverlayBox& box) { return box.pixels.empty(); });
  return boxes;
}

void ScreenOverlay::set(OverlayContent content) {
  // Equal content keeps the generation, so setting the same content repeatedly costs no new
  // layout.
  if (content == content_) return;
  content_ = std::move(content);
  ++generation_;
}

// The reference is to the kept boxes, whose contents the next layout replaces; a caller that needs
// them longer must copy them.
const std::vector<OverlayBox>& ScreenOverlay::boxes(int width, int height) {
  if (laid_out_generation_ != generation_ || laid_out_width_ != width ||
      laid_out_height_ != height) {
    boxes_ = lay_out_overlay(content_, width, height);
    laid_out_generation_ = generation_;
    laid_out_width_ = width;
    laid_out_height_ = height;
    ++layouts_;
  }
  return boxes_;
}
