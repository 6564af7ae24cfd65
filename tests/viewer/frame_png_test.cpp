// The PNG files' pixel aspect, read back by libpng: each 320 x 200 pixel is shown 5 wide for 6
// tall (4:3), the enlarged files' pixels are square.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "support/temp_dir.h"
#include "viewer/frame_png.h"
#include "viewer/whole_file.h"

namespace {

// Writes one indexed frame and one enlarged RGB picture to a temporary folder, then reads their
// headers back through libpng to check the shape of a pixel. The reader returns its findings by
// value, and its defaults stand for a file that could not be read, which the test's check of the
// pHYs chunk then catches.
struct Phys {
  bool present = false;
  png_uint_32 x = 0, y = 0;
  int unit = -1;
  png_uint_32 width = 0, height = 0;
};

Phys read_phys(const char* path) {
  Phys phys;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return phys;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, which skips the reads and
  // goes on to the clean-up below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    phys.present = png_get_pHYs(png, info, &phys.x, &phys.y, &phys.unit) != 0;
    phys.width = png_get_image_width(png, info);
    phys.height = png_get_image_height(png, info);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return phys;
}

TEST(FramePng, FramesAreShownAt4By3AndEnlargementsWithSquarePixels) {
  const TempDir temp;
  const std::string frame_path = (temp.path() / "frame.png").string();
  const std::string rgb_path = (temp.path() / "big.png").string();
  const std::vector<uint8_t> frame(320 * 200, 7);
  std::array<uint8_t, 768> palette{};
  // Every pixel has index 7, whose three palette bytes start at 7 * 3 = 21.
  palette[21] = 255;
  std::string error;
  ASSERT_EQ(write_whole_file(frame_path, frame_png(frame.data(), palette, &error), Replace::refused, false), "");
  const std::vector<uint32_t> pixels(1600 * 1200, 0x123456);
  ASSERT_EQ(write_whole_file(rgb_path, rgb_png(pixels.data(), 1600, 1200, &error), Replace::refused, false), "");
  EXPECT_EQ(error, "");

  const Phys exact = read_phys(frame_path.c_str());
  ASSERT_TRUE(exact.present);
  EXPECT_EQ(exact.unit, PNG_RESOLUTION_UNKNOWN);
  // pHYs counts pixels per unit: 6 across for 5 down is a pixel 5 wide and 6 tall.
  EXPECT_EQ(exact.x * 5, exact.y * 6) << exact.x << ":" << exact.y;
  // 320 * 5 = 1600 across and 200 * 6 = 1200 down, which is 4:3.
  EXPECT_EQ(exact.width * 5 * 3, exact.height * 6 * 4);

  const Phys enlarged = read_phys(rgb_path.c_str());
  ASSERT_TRUE(enlarged.present);
  EXPECT_EQ(enlarged.x, enlarged.y);
  EXPECT_EQ(enlarged.width, 1600u);
}

}  // namespace
