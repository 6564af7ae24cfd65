#pragma once
// What a host draws over the picture: the on-screen messages at the top left and the key help
// panel in the middle, laid out for the output's size and drawn with the overlay font at a
// whole-number scale. Pure: the host composites the boxes over the scaled picture, never into
// `screen`, a screenshot or a capture.
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/display_geometry.h"

struct OverlayContent {
  std::vector<std::string> messages;  // UTF-8, one line each
  bool help = false;                  // the key help panel
  bool operator==(const OverlayContent&) const = default;
};

// The pixels a box is made of, 0xAARRGGBB, not premultiplied: the text's inks and the box's
// edge, a grey frame one font pixel wide, all opaque, and the backdrop behind the text, black
// and 3/4 opaque, which leaves a quarter of the picture's light. The edge keeps the picture
// just past the box from reading as a mark beside the text.
constexpr uint32_t overlay_edge = 0xFF6E6E6E;
constexpr uint32_t overlay_backdrop = 0xBF000000;
inline bool overlay_ink(uint32_t pixel) { return pixel >> 24 == 0xFF; }

// A rectangle of pixels over the output, row after row: each an ink or the backdrop.
struct OverlayBox {
  PixelRect place;
  std::vector<uint32_t> pixels;
};

// The messages' scale for an output `height` pixels high: a line about 1/25 of it, at least 1.
int overlay_scale(int height);

// The boxes over an output of width x height, in the order they are drawn, each inside the
// output; none for nothing to show. A line too long for the output loses its middle to "...";
// the panel takes the largest scale up to the messages' at which it fits.
std::vector<OverlayBox> lay_out_overlay(const OverlayContent& content, int width, int height);

// The content shown now and its boxes, laid out once for each content and output size.
class ScreenOverlay {
 public:
  // What to show from now on; a change makes a new generation.
  void set(OverlayContent content);
  uint64_t generation() const { return generation_; }
  // The boxes over an output of width x height.
  const std::vector<OverlayBox>& boxes(int width, int height);
  // Counts the layouts boxes() made: the same count, the same boxes.
  uint64_t layouts() const { return layouts_; }

 private:
  OverlayContent content_;
  uint64_t generation_ = 0;
  uint64_t laid_out_generation_ = UINT64_MAX;
  int laid_out_width_ = 0;
  int laid_out_height_ = 0;
  uint64_t layouts_ = 0;
  std::vector<OverlayBox> boxes_;
};
