// The window's screenshot key against vantre-capture, on the demo's own data: the 320 x 200
// file is the capture tool's frame at the same tick, byte for byte, and the 1600 x 1200 file is
// each of its pixels as a 5 x 6 block of its colour (read back with libpng). Under SDL's dummy
// video driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "demo/compose_frame.h"
#include "demo/demo_palette.h"
#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/video.h"
#include "pc/host.h"
#include "pc/raster.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"
#include "support/temp_dir.h"
#include "viewer/display_options.h"
#include "viewer/viewer_commands.h"
#include "window_helpers.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t shot_tick = 230;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> read_rgb_png(const fs::path& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

void press_f12(bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&event);
}


TEST(Screenshot, IsTheCaptureToolsFrameAndIts5By6Enlargement) {
  const TempDir temp;
  display_options().shots_folder = (temp.path() / "shots").string();  // created by the shot
  set_viewer_command_handler(ViewerCommand::shown_tick, [](int64_t) -> int64_t {
    return shot_tick;
  });

  // The show's frame at the tick, composed as vantre-capture composes it.
  build_sine_table();
  const ScenePictures pictures = load_show_data(DEMO_DATA);
  start_scene();
  for (int32_t tick = 0; tick <= shot_tick; ++tick) {
    frame_counter.store(tick);
    compose_frame(pictures);
  }
  set_video_mode(0x13);
  set_palette(demo_palette.data());
  std::memcpy(screen, back_buffer, sizeof screen);
  press_f12();
  // The shot is of the frame at the key: what the screen shows next is not in it.
  show_next_refresh();
  std::memset(screen, 0, sizeof screen);
  show_next_refresh();
  set_video_mode(0x03);  // waits for the shot being written

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp.path() / "shots"))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() < b.size();  // the exact frame's name is the shorter
  });
  ASSERT_EQ(names.size(), 2u);
  const std::regex exact_name("vantre-[0-9]{8}-[0-9]{6}-tick-000230\\.png");
  EXPECT_TRUE(std::regex_match(names[0], exact_name)) << names[0];
  EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + "-1600x1200.png");

  const std::string command = std::string(CAPTURE_TOOL) + " --data " + DEMO_DATA +
                              " --frames 230..230 --out " + (temp.path() / "capture").string() +
                              " >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const std::string captured = read_all(temp.path() / "capture" / "frame-000230.png");
  ASSERT_FALSE(captured.empty());
  EXPECT_TRUE(read_all(temp.path() / "shots" / names[0]) == captured);

  int width = 0, height = 0;
  const std::vector<uint8_t> enlarged = read_rgb_png(temp.path() / "shots" / names[1], &width, &height);
  ASSERT_EQ(width, 1600);
  ASSERT_EQ(height, 1200);
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const int entry = back_buffer[(y / 6) * 320 + x / 5];
      for (int c = 0; c < 3; ++c) {
        const uint8_t expected = shown_level(static_cast<uint8_t>(demo_palette[entry * 3 + c] >> 2));
        if (enlarged[(static_cast<size_t>(y) * 1600 + x) * 3 + c] != expected && ++wrong <= 3)
          ADD_FAILURE() << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Screenshot, AHeldKeyTakesOneShotAndAFailureNamesItsReasonInTheTitle) {
  const TempDir temp;
  set_viewer_command_handler(ViewerCommand::shown_tick, [](int64_t) -> int64_t { return 7; });
  std::ofstream(temp.path() / "a file") << "not a folder";
  struct {
    fs::path folder;
    const char* title;  // how the title begins once the shot is written, or has failed
  } cases[] = {
      {temp.path() / "shots", "VANTRE DEMO - vantre-"},
      {temp.path() / "a file" / "shots", "VANTRE DEMO - no screenshot: cannot create "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    display_options().shots_folder = c.folder.string();
    set_video_mode(0x13);
    press_f12();
    for (int i = 0; i < 20; ++i) press_f12(true);
    std::string title;
    for (int refresh = 0; refresh < 700 && !title.starts_with(c.title); ++refresh) {
      show_next_refresh();
      title = SDL_GetWindowTitle(machine_window());
    }
    EXPECT_TRUE(title.starts_with(c.title)) << title;
    set_video_mode(0x03);
    if (fs::is_directory(c.folder)) {
      EXPECT_EQ(std::distance(fs::directory_iterator(c.folder), fs::directory_iterator()), 2);
    } else {
      EXPECT_NE(title.find("Not a directory"), std::string::npos) << title;
    }
  }
}

}  // namespace
