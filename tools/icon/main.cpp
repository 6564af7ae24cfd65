// vantre-icon LOGO SIZE OUT: the desktop icon, a SIZE x SIZE RGBA PNG made from the demo's logo.
// The logo's six letters stand in two rows of three on a black square with rounded corners, in
// the demo palette's colours as the display shows them; each icon pixel averages 8 x 8 samples,
// so any size is drawn from the same picture with smooth edges.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "demo/demo_palette.h"
#include "fx/logo_slices.h"
#include "gfx/bmp.h"
#include "viewer/frame_png.h"

namespace {

constexpr int subsamples = 8;
constexpr double corner_radius = 0.18;  // of the icon's side
constexpr double letters_width = 0.8;   // the wider row of letters, of the icon's side
constexpr int row_gap = 8;              // logo pixels between the two rows

struct Rgba {
  double red = 0, green = 0, blue = 0, alpha = 0;  // premultiplied
};

bool inside_rounded_square(double x, double y) {
  const double dx = std::max({corner_radius - x, x - (1 - corner_radius), 0.0});
  const double dy = std::max({corner_radius - y, y - (1 - corner_radius), 0.0});
  return dx * dx + dy * dy <= corner_radius * corner_radius;
}

// The logo's letters laid out as two rows of slices, 0 to 2 above 3 to 5.
class Letters {
 public:
  explicit Letters(const Image& logo) : logo_(logo) {
    for (int row = 0; row < 2; ++row) {
      row_width_[row] = logo_slice_bounds[3 * row + 3] - logo_slice_bounds[3 * row];
    }
    width_ = std::max(row_width_[0], row_width_[1]);
    height_ = 2 * logo.height + row_gap;
  }

  // The colour index at (x, y) in icon units (0 to 1 across), 0 where no letter is.
  uint8_t index_at(double x, double y) const {
    const double scale = width_ / letters_width;  // logo pixels per icon side
    const double top = (scale - height_) / 2;
    const int ly = static_cast<int>(y * scale - top);
    const int row = ly < logo_.height ? 0 : 1;
    const int row_y = ly - row * (logo_.height + row_gap);
    if (ly < 0 || row_y < 0 || row_y >= logo_.height) return 0;
    const int lx = static_cast<int>(x * scale - (scale - row_width_[row]) / 2);
    if (lx < 0 || lx >= row_width_[row]) return 0;
    return logo_.pixels[row_y * logo_.width + logo_slice_bounds[3 * row] + lx];
  }

 private:
  const Image& logo_;
  int row_width_[2];
  int width_;
  int height_;
};

std::vector<uint8_t> draw_icon(const Letters& letters, int size) {
  const std::array<uint8_t, 768> palette = shown_palette(demo_palette);
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum;
      for (int sy = 0; sy < subsamples; ++sy) {
        for (int sx = 0; sx < subsamples; ++sx) {
          const double x = (px + (sx + 0.5) / subsamples) / size;
          const double y = (py + (sy + 0.5) / subsamples) / size;
          if (!inside_rounded_square(x, y)) continue;
          const uint8_t* colour = &palette[3 * letters.index_at(x, y)];
          sum.red += colour[0];
          sum.green += colour[1];
          sum.blue += colour[2];
          sum.alpha += 255;
        }
      }
      uint8_t* out = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(size) +
                            static_cast<size_t>(px)) * 4];
      const double covered = sum.alpha / 255;
      if (covered == 0) continue;  // fully transparent
      out[0] = static_cast<uint8_t>(sum.red / covered + 0.5);
      out[1] = static_cast<uint8_t>(sum.green / covered + 0.5);
      out[2] = static_cast<uint8_t>(sum.blue / covered + 0.5);
      out[3] = static_cast<uint8_t>(sum.alpha / (subsamples * subsamples) + 0.5);
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: vantre-icon LOGO SIZE OUT (SIZE 16 to 1024)\n");
    return 2;
  }
  Image logo{};
  const std::unique_ptr<FILE, int (*)(FILE*)> messages(std::tmpfile(), std::fclose);
  if (!messages || !read_bmp(argv[1], &logo, messages.get())) {
    if (messages) {  // the reader's line, kept back on success
      std::rewind(messages.get());
      for (int c; (c = std::fgetc(messages.get())) != EOF;) std::fputc(c, stderr);
    }
    return 1;
  }
  const std::unique_ptr<uint8_t, void (*)(void*)> pixels(logo.pixels, std::free);
  if (logo.width < logo_slice_bounds[6]) {
    std::fprintf(stderr, "vantre-icon: %s is %d wide; the letters need %d\n", argv[1],
                 logo.width, logo_slice_bounds[6]);
    return 1;
  }
  const std::vector<uint8_t> rgba = draw_icon(Letters(logo), size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[3], 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "vantre-icon: cannot write %s: %s\n", argv[3], image.message);
    return 1;
  }
  return 0;
}
