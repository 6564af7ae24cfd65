#include "viewer/display_options.h"

#include <charconv>
#include <cstddef>
#include <iterator>

namespace {

constexpr struct {
  ScalingMode mode;
  const char* name;
} scaling_names[] = {
    {ScalingMode::sharp, "sharp"}, {ScalingMode::pixel, "pixel"}, {ScalingMode::integer, "integer"}};

// A decimal side length in range, the whole text.
std::optional<int> parse_side(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || text[0] == '-' || text[0] == '+')
    return std::nullopt;
  if (value < window_side_min || value > window_side_max) return std::nullopt;
  return value;
}

}  // namespace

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

std::optional<WindowSize> parse_window_size(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = parse_side(text.substr(0, x));
  const std::optional<int> height = parse_side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}
