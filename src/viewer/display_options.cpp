/*
 * Turns the text of display settings into values and back, and holds the program's one set of
 * options. The scaling functions share one table, while window sizes and places go through
 * parse_pair and parse_number. A parser accepts only a complete, exact match and otherwise returns
 * an empty optional, never a partial value.
 */
#include "viewer/display_options.h"

#include <charconv>
#include <cstddef>
#include <iterator>

namespace {

// The order of the rows is the order in which next_scaling_mode steps.
constexpr struct {
  ScalingMode mode;
  const char* name;
} scaling_names[] = {
    {ScalingMode::sharp, "sharp"}, {ScalingMode::pixel, "pixel"}, {ScalingMode::integer, "integer"}};

// A decimal number from `low` to `high`, the whole text; a sign only where `low` is negative.
std::optional<int> parse_number(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Comparing `stop` with `end` refuses trailing characters, as in "640 ", and the error covers
  // numbers too large for an int.
  if (text.empty() || error != std::errc{} || stop != end || text[0] == '+') return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Two numbers from `low` to `high` with `separator` between them.
template <typename Pair>
std::optional<Pair> parse_pair(std::string_view text, char separator, int low, int high) {
  // Splits at the first separator; a second one fails in the right half, as "480x2" does in
  // "640x480x2".
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int> first = parse_number(text.substr(0, at), low, high);
  const std::optional<int> second = parse_number(text.substr(at + 1), low, high);
  if (!first || !second) return std::nullopt;
  return Pair{*first, *second};
}

}  // namespace

// Made on the first call; callers share the one object and change it in place, without a lock.
DisplayOptions& display_options() {
  static DisplayOptions options;
  return options;
}

std::optional<ScalingMode> parse_scaling_mode(std::string_view text) {
  for (const auto& entry : scaling_names) {
    if (text == entry.name) return entry.mode;
  }
  return std::nullopt;
}

const char* scaling_mode_name(ScalingMode mode) {
  for (const auto& entry : scaling_names) {
    if (entry.mode == mode) return entry.name;
  }
  return "";
}

ScalingMode next_scaling_mode(ScalingMode mode) {
  // Stops one row early, so that the last mode falls through to the first.
  for (size_t i = 0; i + 1 < std::size(scaling_names); ++i) {
    if (scaling_names[i].mode == mode) return scaling_names[i + 1].mode;
  }
  return scaling_names[0].mode;
}

std::optional<PixelAspect> parse_pixel_aspect(std::string_view text) {
  if (text == "4:3") return PixelAspect::four_by_three;
  if (text == "square") return PixelAspect::square;
  return std::nullopt;
}

const char* pixel_aspect_name(PixelAspect aspect) {
  return aspect == PixelAspect::square ? "square" : "4:3";
}

std::optional<WindowSize> parse_window_size(std::string_view text) {
  return parse_pair<WindowSize>(text, 'x', window_side_min, window_side_max);
}

std::optional<WindowPlace> parse_window_place(std::string_view text) {
  // The lower limit is negative, so "-10,20" gives x -10 and y 20; a space after the comma is
  // refused.
  return parse_pair<WindowPlace>(text, ',', window_place_min, window_place_max);
}
