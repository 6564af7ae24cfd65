#pragma once
// Start-up checks that the data files are large enough for what draws from them. A failed
// check prints one line naming the file and what it lacks and ends the process with exit code 1.
#include <cstdint>
#include <limits>

#include "gfx/image.h"

// The sizes a picture may have, and what needs them, for the line that refuses it.
struct PictureLimits {
  int32_t min_width;
  int32_t max_width;
  int32_t min_height;
  int32_t max_height;
  const char* need;
};

constexpr int32_t no_size_limit = std::numeric_limits<int32_t>::max();
constexpr PictureLimits any_size{0, no_size_limit, 0, no_size_limit, ""};

// Call after the picture's report line.
void require_picture_size(const char* path, const Image& image, const PictureLimits& limits);

// Reads the plane map whole with load_file; ends the process when the file is missing or
// shorter than the plane band reads.
uint8_t* load_plane_map(const char* path);
