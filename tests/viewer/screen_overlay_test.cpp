// The on-screen display, pure: its font, its text, its boxes at every output size, and its
// lines over time.
#include "viewer/screen_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>
#include <string>

#include "viewer/key_help.h"
#include "viewer/overlay_font.h"
#include "viewer/viewer_timing.h"

namespace {

constexpr int64_t s = 1'000'000'000;

int ink_of(const OverlayGlyph& glyph) {
  int ink = 0;
  for (const uint8_t row : glyph) ink += static_cast<int>(std::bitset<8>(row).count());
  return ink;
}

// Each design is its own, only the letters that hang below the baseline ink its two last
// rows, and every character outside printable ASCII is drawn as '?'.
TEST(OverlayFont, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  std::set<OverlayGlyph> seen;
  std::string below;
  for (char c = ' '; c <= '~'; ++c) {
    const OverlayGlyph& glyph = overlay_glyph(c);
    EXPECT_TRUE(seen.insert(glyph).second) << "'" << c << "' looks like another";
    EXPECT_EQ(ink_of(glyph) == 0, c == ' ') << c;
    if (glyph[7] || glyph[8]) below += c;
  }
  EXPECT_EQ(below, ",;_gjpqy");
  for (const char c : {'\0', '\t', '\x7f', '\xc3'}) EXPECT_EQ(overlay_glyph(c), overlay_glyph('?'));
}

TEST(OverlayFont, UtfEightTextShowsOneQuestionMarkACharacterBeyondAscii) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"volume 90%", "volume 90%"},
      {"in /home/j\xc3\xb6rg/Bilder", "in /home/j?rg/Bilder"},  // two bytes
      {"a\xe2\x80\xa6z", "a?z"},                                // three
      {"\xf0\x9f\x8e\xb5!", "?!"},                              // four
      {"\xa9x", "?x"},         // a byte that begins no sequence
      {"x\xc3", "x?"},         // a sequence cut short at the end
      {"\xe2\x80x", "?x"},     // and before an ASCII letter
      {"tab\there", "tab?here"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(overlay_text(c.utf8), c.shown) << c.utf8;
}

// The pixels of a box that are text, neither its edge nor the backdrop.
int ink_pixels(const OverlayBox& box) {
  return static_cast<int>(std::count_if(box.pixels.begin(), box.pixels.end(), [](uint32_t p) {
    return overlay_ink(p) && p != overlay_edge;
  }));
}

// Whether the box's outermost ring of pixels is its edge all round.
bool edged(const OverlayBox& box) {
  const int width = box.place.width, height = box.place.height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool ring = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      if (ring && box.pixels[static_cast<size_t>(y * width + x)] != overlay_edge) return false;
    }
  }
  return true;
}

bool inside(const PixelRect& place, int width, int height) {
  return place.x >= 0 && place.y >= 0 && place.width > 0 && place.height > 0 &&
         place.x + place.width <= width && place.y + place.height <= height;
}

TEST(ScreenOverlay, MessagesScaleWithTheOutputsHeightInWholeSteps) {
  const struct {
    int width, height, scale;
  } sizes[] = {{64, 64, 1},     {320, 200, 1},  {640, 480, 2},   {960, 720, 3},
               {1280, 960, 4},  {1920, 1080, 4}, {3840, 2160, 8}, {16384, 16384, 61}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    EXPECT_EQ(overlay_scale(size.height), size.scale);
    const std::vector<OverlayBox> boxes = lay_out_overlay({{"I"}}, size.width, size.height);
    ASSERT_EQ(boxes.size(), 1u);
    // "I" is 11 pixels of ink, each a square of the scale's side.
    EXPECT_EQ(ink_pixels(boxes[0]), 11 * size.scale * size.scale);
    EXPECT_TRUE(inside(boxes[0].place, size.width, size.height));
  }
}

// The help panel at every size: inside the output, in the middle, every line whole where it
// can be, at a scale at which it reads.
TEST(ScreenOverlay, TheHelpPanelFitsEveryOutputWhole) {
  size_t column = 0, columns = 0;
  for (const KeyHelp& key : key_help) column = std::max(column, std::string(key.keys).size() + 2);
  for (const KeyHelp& key : key_help) columns = std::max(columns, column + std::string(key.does).size());
  const int lines = 1 + static_cast<int>(key_help.size());
  const struct {
    int width, height, least_scale;
    bool whole;
  } sizes[] = {{64, 64, 1, false},     {320, 200, 1, false},  {640, 480, 1, true},
               {800, 600, 1, true},    {1280, 960, 2, true},  {1920, 1080, 3, true},
               {3840, 2160, 6, true},  {2160, 3840, 4, true}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::vector<OverlayBox> boxes = lay_out_overlay({{}, true}, size.width, size.height);
    ASSERT_EQ(boxes.size(), 1u);
    const PixelRect& panel = boxes[0].place;
    EXPECT_TRUE(inside(panel, size.width, size.height));
    if (!size.whole) continue;
    // Eleven rows a line, six columns a character, less the last gap; four of padding around.
    const int scale = (panel.height / (lines * 11 - 2 + 8));
    EXPECT_GE(scale, size.least_scale);
    EXPECT_EQ(panel.height, (lines * 11 - 2 + 8) * scale);
    EXPECT_EQ(panel.width, (static_cast<int>(columns) * 6 - 1 + 8) * scale);
    EXPECT_LE(std::abs(panel.x * 2 + panel.width - size.width), 1);
    EXPECT_LE(std::abs(panel.y * 2 + panel.height - size.height), 1);
  }
}

// A line longer than the output is wide loses its middle: the box stays inside the margins.
TEST(ScreenOverlay, ALongLineKeepsToTheOutput) {
  const std::string folder = "in /home/viewer/" + std::string(300, 'x') + "/vantre";
  for (const int width : {640, 1920}) {
    const std::vector<OverlayBox> boxes = lay_out_overlay({{"paused", folder}}, width, 480);
    ASSERT_EQ(boxes.size(), 1u);
    const PixelRect& box = boxes[0].place;
    EXPECT_LE(box.x + box.width, width - box.x) << width;  // the same margin on the right
    EXPECT_GT(box.x + box.width, width - 2 * box.x) << width;  // and the line still fills it
  }
}

TEST(ScreenOverlay, BoxesInDrawingOrderAndNoneForNothing) {
  EXPECT_TRUE(lay_out_overlay({}, 640, 480).empty());
  const std::vector<OverlayBox> both = lay_out_overlay({{"paused"}, true}, 640, 480);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].place.x, both[1].place.y);  // the messages at the top left, over the panel
  EXPECT_GT(both[0].place.width, both[1].place.width);
  for (const OverlayBox& box : both) {
    EXPECT_EQ(box.pixels.size(), static_cast<size_t>(box.place.width * box.place.height));
    EXPECT_GT(ink_pixels(box), 0);
    EXPECT_TRUE(edged(box));
    EXPECT_TRUE(std::all_of(box.pixels.begin(), box.pixels.end(),
                            [](uint32_t p) { return p >> 24 >= 128; }));  // a backdrop behind all
  }
  EXPECT_TRUE(lay_out_overlay({{"x"}}, 0, 0).empty());
}

TEST(ScreenOverlay, ANewGenerationForNewContentALayoutForEachContentAndSize) {
  ScreenOverlay overlay;
  const uint64_t first = overlay.generation();
  overlay.set({});
  EXPECT_EQ(overlay.generation(), first);
  overlay.set({{"volume 90%"}});
  const uint64_t second = overlay.generation();
  EXPECT_NE(second, first);
  overlay.set({{"volume 90%"}});
  EXPECT_EQ(overlay.generation(), second);

  const struct {
    int width, height;
    bool laid_out;
  } steps[] = {{640, 480, true}, {640, 480, false}, {1920, 1080, true}, {1920, 1080, false}};
  for (const auto& step : steps) {
    const uint64_t before = overlay.layouts();
    EXPECT_EQ(overlay.boxes(step.width, step.height).size(), 1u);
    EXPECT_EQ(overlay.layouts() != before, step.laid_out) << step.width;
  }
  overlay.set({{"muted"}});
  const uint64_t before = overlay.layouts();
  overlay.boxes(1920, 1080);
  EXPECT_NE(overlay.layouts(), before);
}

// The screen's lines follow the title's notes: each for 2 s on the machine's clock, "paused"
// for as long as the pause lasts, a detail under its note.
TEST(OnScreenLines, NotesLastTwoSecondsAndThePauseAsLongAsItLasts) {
  using Lines = std::vector<std::string>;
  WindowTitle title;
  EXPECT_EQ(title.on_screen(0, false), Lines{});
  title.note("vantre-20261224-081512-tick-001234.png", 10 * s, "in /home/viewer/Pictures/vantre");
  const struct {
    int64_t t;
    bool paused;
    Lines shown;
  } steps[] = {
      {10 * s, false, {"vantre-20261224-081512-tick-001234.png", "in /home/viewer/Pictures/vantre"}},
      {12 * s - 1, true,
       {"paused", "vantre-20261224-081512-tick-001234.png", "in /home/viewer/Pictures/vantre"}},
      {12 * s, false, {}},
      {12 * s, true, {"paused"}},
      {3600 * s, true, {"paused"}},
  };
  for (const auto& step : steps) EXPECT_EQ(title.on_screen(step.t, step.paused), step.shown) << step.t;
  EXPECT_EQ(title.at(10 * s, false), "VANTRE DEMO - vantre-20261224-081512-tick-001234.png");

  title.note("volume 90%", 20 * s);  // a note without detail replaces both
  EXPECT_EQ(title.on_screen(20 * s, false), Lines{"volume 90%"});
  title.note("muted", 21 * s);
  EXPECT_EQ(title.on_screen(23 * s - 1, false), Lines{"muted"});
  EXPECT_EQ(title.on_screen(23 * s, false), Lines{});
}

}  // namespace
