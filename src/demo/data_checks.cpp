/*
 * Holds loaded data against the bounds its drawing code needs and exits on a mismatch, so a return
 * means the data passed.
 */
#include "demo/data_checks.h"

#include <cstdio>
#include <cstdlib>

#include "fx/plane_band.h"
#include "gfx/load_file.h"
#include "pc/exit_codes.h"

void require_picture_size(const char* path, const Image& image, const PictureLimits& limits) {
  // Bounds are inclusive: with both widths at 320, only 320 passes.
  if (image.width >= limits.min_width && image.width <= limits.max_width &&
      image.height >= limits.min_height && image.height <= limits.max_height)
    return;
  std::printf("%s is %dx%d: %s.\n", path, image.width, image.height, limits.need);
  std::exit(data_error_exit_code);
}

uint8_t* load_plane_map(const char* path) {
  int32_t length = -1;  // load_file writes it only once it has read the file
  uint8_t* map = load_file(path, &length);
  if (length < 0) std::exit(data_error_exit_code);  // load_file has printed why
  // An empty file has length 0, not -1, so it gets past the test above and is refused here.
  if (length < plane_map_bytes_read) {
    std::printf("%s holds %d bytes: the plane band reads %d.\n", path, length,
                plane_map_bytes_read);
    std::exit(data_error_exit_code);
  }
  return map;
}
