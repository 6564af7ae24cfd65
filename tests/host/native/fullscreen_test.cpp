// The window fullscreen from the start, under a window manager (openbox) on an X server of the
// test's own: whether the mode set opens it or it is opened ahead of the mode set, it covers the
// display, black before its first picture, and that picture is the same either way.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gfx/video.h"
#include "host/native/presenter.h"
#include "host/native/window.h"
#include "host/native/window_state.h"
#include "pc/screen.h"
#include "server_pixels.h"
#include "support/x_server.h"
#include "viewer/display_options.h"
#include "window_helpers.h"

namespace {

constexpr uint32_t root_colour = 0x123456;

class ManagedXServer : public testing::Environment {
 public:
  void SetUp() override {
    server_.emplace("1024x768x24");
    ASSERT_NE(server_->display(), ":");
    setenv("DISPLAY", server_->display().c_str(), 1);
    manager_ = fork();
    if (manager_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY);  // its notes are not the test's
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execl(OPENBOX_PROGRAM, "openbox", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(manager_, 0);
    for (int tries = 0; tries < 500 && !window_manager_runs(); ++tries) usleep(20000);
    ASSERT_TRUE(window_manager_runs());
    // Any part of the display that the window leaves undrawn shows this.
    ASSERT_TRUE(paint_root_background(root_colour));
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (manager_ > 0) {
      kill(manager_, SIGTERM);
      waitpid(manager_, nullptr, 0);
    }
    server_.reset();
  }

 private:
  std::optional<XServer> server_;
  pid_t manager_ = -1;
};

testing::Environment* const x_server = testing::AddGlobalTestEnvironment(new ManagedXServer);

TEST(Fullscreen, TheWindowOpenedAheadIsBlackOverTheDisplayUntilTheFirstPicture) {
  display_options().fullscreen = true;
  display_require();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  // The window's pixels at the server once all it was given has reached it, at the display's
  // size, which the window must have.
  const auto shown = [&] {
    native_window().presenter->wait_until_shown();
    int width = 0, height = 0;
    SDL_GetWindowSize(machine_window(), &width, &height);
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    if (width != display.w || height != display.h) return std::vector<uint32_t>{};
    return pixels_at_the_server(machine_window(), display.w, display.h);
  };
  const auto first_picture = [&] {
    set_video_mode(0x13);
    for (size_t i = 0; i < sizeof screen; ++i) screen[i] = static_cast<uint8_t>(i % 251);
    show_next_refresh();
    std::vector<uint32_t> pixels = shown();
    set_video_mode(0x03);
    return pixels;
  };

  const std::vector<uint32_t> opened_by_the_mode_set = first_picture();
  ASSERT_EQ(opened_by_the_mode_set.size(), static_cast<size_t>(display.w * display.h));
  EXPECT_EQ(std::count(opened_by_the_mode_set.begin(), opened_by_the_mode_set.end(), root_colour),
            0);

  ready_window();
  ASSERT_NE(machine_window(), nullptr);
  const std::vector<uint32_t> black = shown();
  EXPECT_EQ(std::count(black.begin(), black.end(), 0u), display.w * display.h);
  EXPECT_TRUE(first_picture() == opened_by_the_mode_set);
  display_options() = DisplayOptions{};
}

}  // namespace
