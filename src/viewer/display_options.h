#pragma once
// How the window shows the picture: settings the program sets before the window opens (from
// its command line), with a parser for each setting's text. Pure, no host calls.
#include <optional>
#include <string>
#include <string_view>

// How the 320 x 200 picture is enlarged to its rectangle in the window.
enum class ScalingMode {
  sharp,    // whole factors with nearest neighbour, then bilinear to the exact size
  pixel,    // nearest neighbour straight to the exact size
  integer,  // whole factors only, centred on black
};

// The shape of a screen pixel.
enum class PixelAspect {
  four_by_three,  // the picture at 4:3, as a VGA monitor showed mode 13h
  square,         // the picture at 16:10, every pixel square
};

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The place of the window's top left corner on the desktop.
struct WindowPlace {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The window sizes accepted, each side.
constexpr int window_side_min = 64;
constexpr int window_side_max = 16384;
// The window places accepted, each coordinate (X11's range).
constexpr int window_place_min = -32768;
constexpr int window_place_max = 32767;

struct DisplayOptions {
  bool fullscreen = false;             // desktop fullscreen from the start
  std::optional<WindowSize> window;    // none: the default size for the desktop
  std::optional<WindowPlace> place;    // none: centred on the desktop
  ScalingMode scaling = ScalingMode::sharp;
  PixelAspect aspect = PixelAspect::four_by_three;
  std::string shots_folder;            // empty: $XDG_PICTURES_DIR/vantre, else ~/Pictures/vantre
  bool operator==(const DisplayOptions&) const = default;
};

// The settings the window opens with; changes reach the window at its next opening.
DisplayOptions& display_options();

// "sharp", "pixel", "integer".
std::optional<ScalingMode> parse_scaling_mode(std::string_view text);
// "4:3", "square".
std::optional<PixelAspect> parse_pixel_aspect(std::string_view text);
// "WIDTHxHEIGHT", decimal, each side window_side_min..window_side_max.
std::optional<WindowSize> parse_window_size(std::string_view text);

// "X,Y", decimal, each window_place_min..window_place_max.
std::optional<WindowPlace> parse_window_place(std::string_view text);

// The name of each mode and aspect, as the parsers take it.
const char* scaling_mode_name(ScalingMode mode);
const char* pixel_aspect_name(PixelAspect aspect);

// The mode after `mode`: sharp, pixel, integer, then sharp again.
ScalingMode next_scaling_mode(ScalingMode mode);
