// The mode switch and a real X window on a server of the test's own (the window's surface, no
// renderer, as on every CPU-only host): the picture through the DAC, the scaling modes, the
// window's keys and the X server's news, the on-screen display over the picture, and nothing
// drawn while the window is hidden, and what the X server is given of each picture.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/video.h"
#include "host/native/presenter.h"
#include "host/native/window.h"
#include "host/native/window_state.h"
#include "pc/console.h"
#include "pc/dac.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/ports.h"
#include "pc/raster.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"
#include "server_pixels.h"
#include "support/temp_dir.h"
#include "support/x_server.h"
#include "viewer/display_geometry.h"
#include "viewer/display_options.h"
#include "viewer/picture_scaling.h"
#include "viewer/screen_overlay.h"
#include "viewer/viewer_commands.h"
#include "window_helpers.h"

namespace {

// A 1024 x 768 screen makes the default window 640 x 480; its windows are composited, so that
// those larger than it read back whole. SDL lets go of the server before it stops, so that its
// going is no lost display.
class OwnXServer : public testing::Environment {
 public:
  void SetUp() override {
    server_.emplace("1024x768x24");
    ASSERT_NE(server_->display(), ":");
    setenv("DISPLAY", server_->display().c_str(), 1);
    composite_windows();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    stop_compositing();
    server_.reset();
  }

 private:
  std::optional<XServer> server_;
};

testing::Environment* const x_server = testing::AddGlobalTestEnvironment(new OwnXServer);

bool all_bytes(const uint8_t* bytes, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

// The window the show opens by default: its title, 640 x 480, resizable.
void expect_the_default_window(SDL_Window* window) {
  EXPECT_STREQ(SDL_GetWindowTitle(window), "VANTRE DEMO");
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
}

TEST(ModeSwitch, GraphicsOpensTheWindowClearedAndTextClosesIt) {
  std::memset(screen, 0x55, sizeof screen);
  set_video_mode(0x13);
  SDL_Window* window = machine_window();
  ASSERT_NE(window, nullptr);
  expect_the_default_window(window);
  EXPECT_TRUE(all_bytes(screen, sizeof screen, 0));
  EXPECT_EQ(vga_dac()[15 * 3], 63);  // the default palette's white

  // With bit 7 of the mode set the BIOS keeps the memory and the palette.
  screen[100] = 9;
  outp(0x3C8, 15);
  outp(0x3C9, 1);
  set_video_mode(0x93);
  EXPECT_EQ(machine_window(), window);
  EXPECT_EQ(screen[100], 9);
  EXPECT_EQ(vga_dac()[15 * 3], 1);

  set_video_mode(0x03);
  EXPECT_EQ(machine_window(), nullptr);
  set_video_mode(0x13);
  EXPECT_NE(machine_window(), nullptr);
  set_video_mode(0x03);
}

// A window opened ahead of the mode set is the window the mode set would open, black at the X
// server from the start; the mode set keeps it, and its first picture reaches the server as it
// does in a window that the mode set opened.
TEST(ModeSwitch, AWindowOpenedAheadShowsBlackUntilTheModeSetsFirstPicture) {
  const auto first_picture = [] {
    set_video_mode(0x13);
    for (size_t i = 0; i < sizeof screen; ++i) screen[i] = static_cast<uint8_t>(i % 251);
    show_next_refresh();
    native_window().presenter->wait_until_shown();
    std::vector<uint32_t> pixels = pixels_at_the_server(machine_window(), 640, 480);
    set_video_mode(0x03);
    return pixels;
  };
  const std::vector<uint32_t> opened_by_the_mode_set = first_picture();
  ASSERT_EQ(opened_by_the_mode_set.size(), 640u * 480u);

  ready_window();
  SDL_Window* window = machine_window();
  ASSERT_NE(window, nullptr);
  expect_the_default_window(window);
  native_window().presenter->wait_until_shown();
  const std::vector<uint32_t> black = pixels_at_the_server(window, 640, 480);
  EXPECT_EQ(std::count(black.begin(), black.end(), 0u), 640 * 480);

  const uint32_t id = SDL_GetWindowID(window);  // a new window would have a new one
  ready_window();  // a window is open: nothing more
  EXPECT_EQ(SDL_GetWindowID(machine_window()), id);
  set_video_mode(0x13);
  EXPECT_EQ(SDL_GetWindowID(machine_window()), id);
  set_video_mode(0x03);
  ready_window();
  EXPECT_TRUE(first_picture() == opened_by_the_mode_set);
}

// The machine window's pixels as the X server has them, read once its presenter's pictures have
// all reached the server.
class ShownPixels {
 public:
  ShownPixels() {
    native_window().presenter->wait_until_shown();
    SDL_GetWindowSize(machine_window(), &width_, &height_);
    pixels_ = pixels_at_the_server(machine_window(), width_, height_);
  }
  Rgb operator()(int x, int y) const {
    const uint32_t p = pixels_.at(static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                  static_cast<size_t>(x));
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// 6-bit DAC levels and the 8-bit levels they are shown as: round(v * 255 / 63).
constexpr uint8_t dac_levels[6] = {0, 1, 31, 32, 62, 63};
constexpr int shown_levels[6] = {0, 4, 125, 130, 251, 255};

// Opens the window with `mode` and puts the default back when it goes out of scope.
struct WindowWithScaling {
  explicit WindowWithScaling(ScalingMode mode) {
    display_options().scaling = mode;
    set_video_mode(0x13);
  }
  ~WindowWithScaling() {
    set_video_mode(0x03);
    display_options() = DisplayOptions{};
  }
};

TEST(Display, PixelScalingShowsTheScreenThroughTheDacAt4To3Letterboxed) {
  WindowWithScaling window(ScalingMode::pixel);
  outp(0x3C8, 1);
  for (int i = 0; i < 6; ++i) {
    outp(0x3C9, dac_levels[i]);
    outp(0x3C9, dac_levels[5 - i]);
    outp(0x3C9, dac_levels[i]);
  }
  const auto shown = [](int entry) {
    const int i = entry - 1;
    return Rgb{shown_levels[i], shown_levels[5 - i], shown_levels[i]};
  };
  std::memset(screen, 6, sizeof screen);
  screen[0] = 1;                      // top left
  screen[319] = 2;                    // top right
  screen[199 * 320] = 3;              // bottom left
  screen[100 * 320 + 160] = 4;        // the middle
  screen[100 * 320 + 161] = 5;
  show_next_refresh();
  const ShownPixels whole;

  // 640 x 480: each screen column two window columns, each screen row two or three rows, the
  // screen pixel under the window pixel's centre.
  const struct {
    int x, y, entry;
  } full_window[] = {{0, 0, 1},     {1, 1, 1},     {2, 1, 6},     {1, 2, 6},     {639, 0, 2},
                     {638, 1, 2},   {0, 479, 3},   {1, 478, 3},   {1, 477, 6},   {320, 240, 4},
                     {321, 241, 4}, {322, 240, 5}, {320, 242, 6}, {100, 100, 6}};
  for (const auto& p : full_window) {
    EXPECT_EQ(whole(p.x, p.y), shown(p.entry)) << p.x << "," << p.y;
  }

  const Rgb black{0, 0, 0};
  SDL_SetWindowSize(machine_window(), 1200, 720);  // wider: bars left and right
  show_next_refresh();
  const ShownPixels wider;
  EXPECT_EQ(wider(0, 0), black);
  EXPECT_EQ(wider(119, 0), black);
  EXPECT_EQ(wider(120, 0), shown(1));
  EXPECT_EQ(wider(1079, 0), shown(2));
  EXPECT_EQ(wider(1080, 0), black);
  EXPECT_EQ(wider(1199, 719), black);

  SDL_SetWindowSize(machine_window(), 960, 1000);  // taller: bars above and below
  show_next_refresh();
  const ShownPixels taller;
  EXPECT_EQ(taller(0, 139), black);
  EXPECT_EQ(taller(0, 140), shown(1));
  EXPECT_EQ(taller(0, 859), shown(3));
  EXPECT_EQ(taller(0, 860), black);
}

// Every pixel of the 640 x 480 window against `screen` through the DAC: with `pixel` by
// nearest neighbour, each window pixel the screen pixel under its centre; with `sharp`, the
// whole picture scaled afresh.
void expect_window_shows_screen(ScalingMode mode) {
  const uint8_t* dac = vga_dac();
  const std::array<uint32_t, dac_entries> colours = shown_colour_table(dac);
  std::vector<uint32_t> sharp(640 * 480);
  SharpScaling().scale({screen, &colours}, 640, 480, sharp.data(), 640);
  const ShownPixels at_the_server;
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* entry = dac + 3 * screen[((2 * y + 1) * 200 / 960) * 320 + x / 2];
      const uint32_t s = sharp[static_cast<size_t>(y) * 640 + x];
      const Rgb expected = mode == ScalingMode::pixel
                               ? Rgb{shown_level(entry[0]), shown_level(entry[1]), shown_level(entry[2])}
                               : Rgb{int(s >> 16 & 255), int(s >> 8 & 255), int(s & 255)};
      if (!(at_the_server(x, y) == expected) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Only the rows that show changed screen rows are drawn again: a picture after a change of a
// few pixels, and after a change of the DAC alone, is shown whole.
TEST(Display, APictureAfterAFewChangedPixelsOrANewPaletteIsWhole) {
  for (const ScalingMode mode : {ScalingMode::pixel, ScalingMode::sharp}) {
    SCOPED_TRACE(scaling_mode_name(mode));
    WindowWithScaling window(mode);
    for (int i = 0; i < frame_size; ++i) screen[i] = static_cast<uint8_t>(i % 7 + (i / 320) % 5);
    show_next_refresh();
    expect_window_shows_screen(mode);

    std::memset(screen + 37 * 320, 9, 320);  // one row
    screen[199 * 320 + 5] = 12;              // one pixel of the last row
    show_next_refresh();
    expect_window_shows_screen(mode);

    outp(0x3C8, 9);  // the DAC alone
    outp(0x3C9, 63);
    outp(0x3C9, 0);
    outp(0x3C9, 40);
    show_next_refresh();
    expect_window_shows_screen(mode);
  }
}

// Sharp scaling on a real render, screen rows alternately black and white, walked down the
// window: every screen row covers its even share of the window's rows (a blended row counted
// by its parts), no boundary between two screen rows has more than one blended row, and the
// rows of full intensity that screen rows cover are N or N + 1 for one N.
TEST(Display, SharpScalingMakesEveryScreenRowEquallyThick) {
  WindowWithScaling window(ScalingMode::sharp);
  for (int r = 0; r < frame_height; ++r) std::memset(screen + r * 320, r % 2 ? 15 : 0, 320);
  for (const auto& [width, height] : {std::pair{640, 480}, {960, 720}, {1000, 750}, {1440, 1080}}) {
    SDL_SetWindowSize(machine_window(), width, height);
    show_next_refresh();
    const ShownPixels at_the_server;
    std::vector<double> covered(frame_height + 1, 0);
    std::vector<int> full(frame_height + 1, 0), blended(frame_height + 1, 0);
    const auto white_of = [](int r) { return r % 2 ? 1.0 : 0.0; };
    int r = 0;
    for (int y = 0; y < height; ++y) {
      const double white = at_the_server(width / 2, y)[0] / 255.0;
      if (white != white_of(r) && white == white_of(r + 1)) ++r;
      if (white == white_of(r)) {
        ++full[r];
        covered[r] += 1;
      } else {  // between row r and row r + 1
        const double part_of_next = white_of(r + 1) ? white : 1 - white;
        covered[r] += 1 - part_of_next;
        covered[r + 1] += part_of_next;
        ++blended[r];
      }
    }
    EXPECT_EQ(r, frame_height - 1) << width << "x" << height;
    const double share = height / double{frame_height};
    const auto [fewest, most] = std::minmax_element(full.begin(), full.end() - 1);
    EXPECT_LE(*most - *fewest, 1) << width << "x" << height;
    for (int row = 0; row < frame_height; ++row) {
      EXPECT_NEAR(covered[row], share, 0.3) << width << "x" << height << " row " << row;
      EXPECT_LE(blended[row], 1) << width << "x" << height << " row " << row;
    }
  }
}

// Nothing is drawn while the window is hidden; it is drawn whole when it shows again. The X
// server keeps nothing of an unmapped window, so the picture is watched on SDL's window surface,
// which keeps what was drawn on it.
TEST(Display, AHiddenWindowIsDrawnOnlyOnceItShows) {
  WindowWithScaling window(ScalingMode::sharp);
  native_window().presenter = surface_presenter(machine_window());
  std::memset(screen, 15, sizeof screen);
  show_next_refresh();
  EXPECT_EQ(window_pixel(320, 240), (Rgb{255, 255, 255}));

  SDL_HideWindow(machine_window());
  std::memset(screen, 4, sizeof screen);  // the default palette's red
  show_next_refresh();
  show_next_refresh();
  EXPECT_EQ(window_pixel(320, 240), (Rgb{255, 255, 255}));

  SDL_ShowWindow(machine_window());
  show_next_refresh();
  EXPECT_EQ(window_pixel(320, 240), (Rgb{170, 0, 0}));
}

void push_key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = SDL_GetWindowID(machine_window());
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void push_text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = SDL_GetWindowID(machine_window());
  std::strcpy(event.text.text, text);
  SDL_PushEvent(&event);
}

void push_close() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(machine_window());
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

// Standard input here is a pipe that has ended: after its one key, the keys come from the
// window alone, and a blocking read still gets them.
TEST(Display, WindowKeysJoinTheConsoleQueue) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(write(input[1], "k", 1), 1);
  close(input[1]);
  dup2(input[0], STDIN_FILENO);
  close(input[0]);

  set_video_mode(0x13);
  EXPECT_EQ(console_read_key(), 'k');
  push_key(SDLK_ESCAPE);
  push_text("hi\xc3\xa9");  // the non-ASCII letter has no code
  push_key(SDLK_LEFT);      // nor has an arrow key
  push_key(SDLK_RETURN);
  push_close();
  for (int expected : {27, int{'h'}, int{'i'}, 13, 27}) EXPECT_EQ(console_read_key(), expected);
  EXPECT_FALSE(console_key_waiting());
  set_video_mode(0x03);
}

// The X server's news of the window reaches the window at the next refresh observed, whether
// it waits on the connection or a round trip has already read it into Xlib's queue, though
// observations with nothing new skip SDL's pump. Each change comes within a refresh, too soon
// for the pump that runs every 100 ms regardless.
TEST(Display, TheServersNewsIsTakenAtTheNextRefresh) {
  set_video_mode(0x13);
  for (int refresh = 0; refresh < 10; ++refresh) show_next_refresh();
  const struct {
    const char* name;
    bool round_trip;
  } cases[] = {{"on the connection", false}, {"in Xlib's queue", true}};
  int width = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int change = 0; change < 3; ++change, width += 20) {
      show_next_refresh();  // the pump after the last change's: it finds nothing
      ASSERT_TRUE(resize_by_another_client(machine_window(), width, 400, c.round_trip));
      show_next_refresh();
      int shown_width = 0, shown_height = 0;
      SDL_GetWindowSize(machine_window(), &shown_width, &shown_height);
      EXPECT_EQ(shown_width, width);
      EXPECT_EQ(shown_height, 400);
    }
  }
  set_video_mode(0x03);
}

// What the sound system's handlers were asked, in order: "pause", "resume" (with "paused" when
// the title said so), "volume N". The handlers stand in for the sound system at the registry it fills.
std::vector<std::string> asked;

void register_recording_handlers() {
  asked.clear();
  set_viewer_command_handler(ViewerCommand::pause, [](int64_t) -> int64_t {
    asked.push_back("pause");
    return 0;
  });
  set_viewer_command_handler(ViewerCommand::resume, [](int64_t) -> int64_t {
    const bool titled = std::string(SDL_GetWindowTitle(machine_window())).starts_with("VANTRE DEMO - paused");
    asked.push_back(titled ? "resume paused" : "resume");
    return 0;
  });
  set_viewer_command_handler(ViewerCommand::set_volume, [](int64_t percent) -> int64_t {
    asked.push_back("volume " + std::to_string(percent));
    return 0;
  });
}

// The viewer's keys steer the window and the sound system and give the demo no key.
TEST(Display, ViewerKeysSteerTheWindowAndNeverReachTheKeyQueue) {
  register_recording_handlers();
  WindowWithScaling window(ScalingMode::sharp);
  std::memset(screen, 15, sizeof screen);
  show_next_refresh();
  EXPECT_EQ(ShownPixels()(320, 20), (Rgb{255, 255, 255}));

  push_key(SDLK_F5);  // pixel
  push_key(SDLK_F5);  // integer: 2 x 2, 640 x 400 between bars 40 rows high
  show_next_refresh();
  const ShownPixels integer;
  EXPECT_EQ(integer(320, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(integer(320, 40), (Rgb{255, 255, 255}));
  EXPECT_STREQ(SDL_GetWindowTitle(machine_window()), "VANTRE DEMO - scaling integer");

  push_key(SDLK_F11);
  show_next_refresh();
  EXPECT_TRUE(SDL_GetWindowFlags(machine_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  push_key(SDLK_RETURN, KMOD_LALT);
  show_next_refresh();
  EXPECT_FALSE(SDL_GetWindowFlags(machine_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);

  push_key(SDLK_F9);
  push_key(SDLK_F9);
  push_key(SDLK_F8);   // mute
  push_key(SDLK_F10);  // up from 80%, no longer muted
  show_next_refresh();
  EXPECT_STREQ(SDL_GetWindowTitle(machine_window()), "VANTRE DEMO - volume 90%");

  // A pause holds the show inside the observation until it ends: Alt+P ends it here.
  push_key(SDLK_PAUSE);
  push_key(SDLK_p, KMOD_LALT);
  push_text("p");  // the text Alt+P types is not a key for the demo
  show_next_refresh();
  // The window gives the sound system its volume when it opens, then each change.
  EXPECT_EQ(asked, (std::vector<std::string>{"volume 100", "volume 90", "volume 80", "volume 0",
                                             "volume 90", "pause", "resume paused"}));
  EXPECT_FALSE(console_key_waiting());
  for (ViewerCommand command : {ViewerCommand::pause, ViewerCommand::resume, ViewerCommand::set_volume})
    set_viewer_command_handler(command, nullptr);
}

// Esc ends a pause and reaches the demo, so that the show can end from it.
TEST(Display, EscDuringAPauseResumesAndReachesTheDemo) {
  register_recording_handlers();
  WindowWithScaling window(ScalingMode::sharp);
  push_key(SDLK_PAUSE);
  push_key(SDLK_a);
  push_text("a");  // other keys wait with the show
  push_key(SDLK_ESCAPE);
  EXPECT_EQ(console_read_key(), 27);
  EXPECT_FALSE(console_key_waiting());
  // The volume the window gives when it opens is the one an earlier window in this process left.
  ASSERT_FALSE(asked.empty());
  EXPECT_TRUE(asked.front().starts_with("volume "));
  EXPECT_EQ(std::vector<std::string>(asked.begin() + 1, asked.end()),
            (std::vector<std::string>{"pause", "resume paused"}));
  for (ViewerCommand command : {ViewerCommand::pause, ViewerCommand::resume, ViewerCommand::set_volume})
    set_viewer_command_handler(command, nullptr);
}

// `picture` as `mode` shows it in a window of `width` x `height` (integer: whole factors, by
// nearest neighbour), black around it, by the scalers alone.
std::vector<uint32_t> in_the_window(const IndexedPicture& picture, ScalingMode mode, int width,
                                    int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const PixelRect place = picture_layout(width, height, mode, PixelAspect::four_by_three).target;
  uint32_t* at = pixels.data() + static_cast<ptrdiff_t>(place.y) * width + place.x;
  if (mode == ScalingMode::sharp) {
    SharpScaling().scale(picture, place.width, place.height, at, width);
  } else {
    scale_nearest(picture, place.width, place.height, at, width);
  }
  return pixels;
}

// The bounding box of the window's pixels that are not `screen` as `mode` shows it in the
// 640 x 480 window: where the on-screen display is, or nothing (width 0).
PixelRect not_the_picture(ScalingMode mode) {
  const std::array<uint32_t, dac_entries> colours = shown_colour_table(vga_dac());
  const std::vector<uint32_t> picture = in_the_window({screen, &colours}, mode, 640, 480);
  const ShownPixels at_the_server;
  int left = 640, top = 480, right = -1, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = picture[static_cast<size_t>(y) * 640 + x];
      if (at_the_server(x, y) == Rgb{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

// Until the notes of the keys before have gone.
void wait_out_notes() { machine_sleep_until(machine_time_ns() + 2'000'000'000); }

// The on-screen display is over the window's picture and nowhere else: `screen` never has it,
// and a box that goes, by a key or in time, leaves the picture as it was, on every scaling
// (integer's bars above and below the picture too).
TEST(OnScreenDisplay, ShowsOverThePictureInTheWindowAlone) {
  for (const ScalingMode mode : {ScalingMode::pixel, ScalingMode::sharp, ScalingMode::integer}) {
    SCOPED_TRACE(scaling_mode_name(mode));
    WindowWithScaling window(mode);
    for (int i = 0; i < frame_size; ++i) screen[i] = static_cast<uint8_t>(i % 7 + (i / 320) % 5);
    const std::vector<uint8_t> frame(screen, screen + frame_size);
    wait_out_notes();
    show_next_refresh();
    EXPECT_EQ(not_the_picture(mode).width, 0);

    push_key(SDLK_F9);  // "volume 90%" at the top left
    show_next_refresh();
    const PixelRect message = not_the_picture(mode);
    EXPECT_GT(message.width, 0);
    EXPECT_LT(message.x + message.width, 320);
    EXPECT_LT(message.y + message.height, 120);

    push_key(SDLK_F1);  // the key help in the middle, the message over it
    show_next_refresh();
    const PixelRect both = not_the_picture(mode);
    EXPECT_LT(both.x, 320);
    EXPECT_GT(both.x + both.width, 320);
    EXPECT_GT(both.y + both.height, 240);
    EXPECT_GT(both.width * both.height, 640 * 480 / 4);
    EXPECT_TRUE(std::string(SDL_GetWindowTitle(machine_window())).starts_with("VANTRE DEMO - volume"));

    push_key(SDLK_F1);  // gone again: only the message is left, the picture whole around it
    show_next_refresh();
    EXPECT_EQ(not_the_picture(mode), message);

    std::memset(screen + 100 * 320, 3, 320);  // a new picture under the help: '?' brings it back
    push_key(SDLK_SLASH, KMOD_LSHIFT);
    push_text("?");
    show_next_refresh();
    EXPECT_EQ(not_the_picture(mode), both);
    push_key(SDLK_SLASH, KMOD_LSHIFT);
    push_text("?");
    show_next_refresh();
    EXPECT_EQ(not_the_picture(mode), message);
    EXPECT_FALSE(console_key_waiting());  // '?' is the viewer's

    wait_out_notes();
    show_next_refresh();
    EXPECT_EQ(not_the_picture(mode).width, 0);
    std::memcpy(screen + 100 * 320, frame.data() + 100 * 320, 320);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), screen));
  }
}

// "paused" shows while the show is held: the sound system's resume finds it on the screen.
std::vector<PixelRect> seen;  // by the sound system's resume

TEST(OnScreenDisplay, ShowsPausedForAsLongAsThePauseLasts) {
  set_viewer_command_handler(ViewerCommand::resume, [](int64_t) -> int64_t {
    seen.push_back(not_the_picture(ScalingMode::pixel));
    return 0;
  });
  WindowWithScaling window(ScalingMode::pixel);
  std::memset(screen, 15, sizeof screen);
  wait_out_notes();
  show_next_refresh();
  push_key(SDLK_PAUSE);
  push_key(SDLK_p, KMOD_LALT);
  show_next_refresh();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_GT(seen[0].width, 0);
  EXPECT_LT(seen[0].x + seen[0].width, 320);
  show_next_refresh();
  EXPECT_EQ(not_the_picture(ScalingMode::pixel).width, 0);  // gone with the pause
  set_viewer_command_handler(ViewerCommand::resume, nullptr);
}

// A screenshot taken with the key help and a message over the window's picture is the picture
// alone: its 1600 x 1200 file (read back with libpng) is `screen` through the DAC, 5 x 6 blocks.
TEST(OnScreenDisplay, NeverInAScreenshot) {
  const TempDir temp;
  WindowWithScaling window(ScalingMode::sharp);
  display_options().shots_folder = temp.path().string();
  for (int i = 0; i < frame_size; ++i) screen[i] = static_cast<uint8_t>(i % 11 + (i / 320) % 3);
  push_key(SDLK_F1);
  push_key(SDLK_F9);
  push_key(SDLK_F12);
  show_next_refresh();
  EXPECT_GT(not_the_picture(ScalingMode::sharp).width, 320);  // the panel and the message

  // The shot is written on a thread of its own, and its files take their names when whole.
  std::filesystem::path enlarged;
  for (int refresh = 0; refresh < 700 && enlarged.empty(); ++refresh) {
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      if (entry.path().string().ends_with("-1600x1200.png")) enlarged = entry.path();
    }
    if (enlarged.empty()) show_next_refresh();
  }
  ASSERT_FALSE(enlarged.empty());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, enlarged.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 1600u);
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const uint8_t* entry = vga_dac() + 3 * screen[(y / 6) * 320 + x / 5];
      const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * 1600 + x) * 3];
      for (int c = 0; c < 3; ++c) wrong += pixel[c] != shown_level(entry[c]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Under X11, the framebuffer of a window that a test opens and closes itself comes from an X
// extension library that SDL loads and unloads itself; what that library keeps is reported as
// a leak of an unknown module, which no suppression can name.
#ifdef __SANITIZE_ADDRESS__
using XLibrariesOwn = __lsan::ScopedDisabler;
#else
struct XLibrariesOwn {};
#endif

// A picture for a presenter of the test's own: none of its colours black, and the first 39 of
// them 0xRRGGBB.
struct PresentedPicture {
  std::array<uint8_t, frame_size> frame{};
  std::array<uint32_t, dac_entries> colours{};
  PresentedPicture() {
    for (int i = 0; i < frame_size; ++i) frame[i] = static_cast<uint8_t>(i % 7 + (i / 320) % 5);
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = 0x404040 + static_cast<uint32_t>(i) * 0x050709;
  }
  IndexedPicture indexed() const { return {frame.data(), &colours}; }
};

// The pixels where two pictures of a window `width` pixels wide differ (in their 0xRRGGBB),
// inside the boxes and outside them.
struct BoxedDifferences {
  int inside = 0;
  int outside = 0;
};
BoxedDifferences differences(const std::vector<uint32_t>& covered,
                             const std::vector<uint32_t>& bare,
                             const std::vector<OverlayBox>& boxes, int width) {
  BoxedDifferences differ;
  for (size_t i = 0; i < std::min(covered.size(), bare.size()); ++i) {
    if ((covered[i] & 0xFFFFFF) == (bare[i] & 0xFFFFFF)) continue;
    const int x = static_cast<int>(i % static_cast<size_t>(width));
    const int y = static_cast<int>(i / static_cast<size_t>(width));
    const bool in_a_box = std::ranges::any_of(boxes, [&](const OverlayBox& box) {
      const PixelRect& p = box.place;
      return x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
    });
    ++(in_a_box ? differ.inside : differ.outside);
  }
  return differ;
}

// The renderer's path (here SDL's software renderer, which draws into the window's surface):
// the overlay's boxes over the picture where the layout puts them, nowhere else, and gone
// again with them.
TEST(OnScreenDisplay, ShowsOverThePictureOnTheRenderersPathToo) {
  [[maybe_unused]] const XLibrariesOwn libraries_own;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_Window* window = SDL_CreateWindow("renderer", 0, 0, 640, 480, 0);
  ASSERT_NE(window, nullptr);
  std::unique_ptr<Presenter> presenter = renderer_presenter(window);
  ASSERT_NE(presenter, nullptr);
  const PresentedPicture picture;
  const auto shown = [&](ScreenOverlay& overlay) {
    presenter->show(picture.indexed(), ScalingMode::sharp, PixelAspect::four_by_three, nullptr,
                    overlay);
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * 640],
                  static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, 640 * 4);
    return pixels;
  };
  ScreenOverlay overlay;
  const std::vector<uint32_t> bare = shown(overlay);
  overlay.set({{"volume 90%"}, true});
  const std::vector<uint32_t> covered = shown(overlay);
  const std::vector<OverlayBox>& boxes = overlay.boxes(640, 480);
  ASSERT_EQ(boxes.size(), 2u);
  const BoxedDifferences differ = differences(covered, bare, boxes, 640);
  EXPECT_GT(differ.inside, boxes[0].place.width * boxes[0].place.height / 2);
  EXPECT_EQ(differ.outside, 0);
  overlay.set({});
  EXPECT_TRUE(shown(overlay) == bare);
  presenter.reset();
  SDL_DestroyWindow(window);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the X connection and what SDL loaded for it go too
}

std::vector<uint32_t> pixels_of(const SDL_Surface* surface) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const auto* row = reinterpret_cast<const uint32_t*>(bytes);
    for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  return pixels;
}

// The pixels of a window `width` pixels wide where `shown` differs from `expected`, the first
// few of them reported.
int pixels_wrong(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                 int width = 640) {
  EXPECT_EQ(shown.size(), expected.size());
  const auto columns = static_cast<size_t>(width);
  int wrong = 0;
  for (size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
    if (shown[i] != expected[i] && ++wrong <= 3) ADD_FAILURE() << i % columns << "," << i / columns;
  }
  return wrong;
}

// A window of the test's own (640 x 480 unless said) with the presenter that `make` gives it
// before it shows, as the show's own window has it, and a picture and an overlay to show.
struct PresentedWindow {
  PresentedWindow(const char* title, std::unique_ptr<Presenter> (*make)(SDL_Window*),
                  int width = 640, int height = 480)
      : window(SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN)),
        presenter(window ? make(window) : nullptr) {
    if (window) SDL_ShowWindow(window);
  }
  ~PresentedWindow() {
    presenter.reset();  // before the window it draws into
    if (window) SDL_DestroyWindow(window);
  }
  PresentedWindow(const PresentedWindow&) = delete;
  PresentedWindow& operator=(const PresentedWindow&) = delete;

  void show(ScalingMode mode, const ChangedRows* changed) {
    presenter->show(picture.indexed(), mode, PixelAspect::four_by_three, changed, overlay);
  }
  // Screen rows 100 to 139 given new colours, and marked in `changed`.
  void change_a_band(ChangedRows& changed) {
    for (int r = 100; r < 140; ++r) {
      changed[static_cast<size_t>(r)] = true;
      std::fill_n(picture.frame.begin() + r * frame_width, frame_width,
                  static_cast<uint8_t>(11 + r % 20));
    }
  }

  SDL_Window* window;
  std::unique_ptr<Presenter> presenter;
  PresentedPicture picture;
  ScreenOverlay overlay;
};

// The X server is given what each picture drew on the window's surface and nothing more: after
// a whole picture, the rows that show changed screen rows, and where the overlay's boxes come
// and go (over integer scaling's bars too). A pixel put on the surface behind the presenter's
// back, in a row that no change reaches, never reaches the server.
void server_is_given_what_each_picture_drew(ScalingMode mode) {
  PresentedWindow shown("surface", surface_presenter);
  ASSERT_NE(shown.presenter, nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
  ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);
  shown.show(mode, nullptr);
  EXPECT_TRUE(pixels_at_the_server(shown.window, 640, 480) == pixels_of(surface));

  // The window's last row shows screen row 199 (or is integer scaling's bar below it), far
  // below the band of changed rows from screen row 100.
  const size_t behind_the_back = 479 * 640 + 600;
  const uint32_t before = pixels_of(surface)[behind_the_back];
  static_cast<uint32_t*>(surface->pixels)[479 * surface->pitch / 4 + 600] = before ^ 0xFFFFFF;
  const auto server_has_the_surface_but_that_pixel = [&](const char* step) {
    SCOPED_TRACE(step);
    std::vector<uint32_t> expected = pixels_of(surface);
    expected[behind_the_back] = before;
    EXPECT_EQ(pixels_wrong(pixels_at_the_server(shown.window, 640, 480), expected), 0);
  };
  ChangedRows changed{};
  shown.change_a_band(changed);
  shown.show(mode, &changed);
  server_has_the_surface_but_that_pixel("a band of rows");

  const ChangedRows none{};
  shown.overlay.set({{"volume 90%"}, true});
  shown.show(mode, &none);
  server_has_the_surface_but_that_pixel("the boxes come");
  shown.overlay.set({});
  shown.show(mode, &none);
  server_has_the_surface_but_that_pixel("the boxes go");
}

// SDL's video stays up from one window to the next: the server resets as its last client goes.
TEST(Display, TheServerIsGivenWhatEachPictureDrew) {
  [[maybe_unused]] const XLibrariesOwn libraries_own;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  for (const ScalingMode mode : {ScalingMode::sharp, ScalingMode::integer}) {
    SCOPED_TRACE(scaling_mode_name(mode));
    server_is_given_what_each_picture_drew(mode);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On the image of its own the X server is given only what each picture drew: a pixel that
// another client paints in the window's last row, which no change below reaches, stays through
// a band of changed rows and the overlay's boxes coming and going, while everything else is
// the picture as the scalers make it.
void own_image_is_given_what_each_picture_drew(ScalingMode mode) {
  PresentedWindow window("own image", x11_presenter);
  ASSERT_NE(window.presenter, nullptr);
  const auto shown = [&](const ChangedRows* changed) {
    window.show(mode, changed);
    window.presenter->wait_until_shown();
    return pixels_at_the_server(window.window, 640, 480);
  };
  const auto picture = [&] { return in_the_window(window.picture.indexed(), mode, 640, 480); };
  EXPECT_EQ(pixels_wrong(shown(nullptr), picture()), 0);

  constexpr int paint_x = 600, paint_y = 479;
  constexpr uint32_t paint = 0x00FF7F;  // no colour of the picture has so little red
  ASSERT_TRUE(paint_at_the_server(window.window, paint_x, paint_y, paint));
  const auto picture_but_the_paint = [&] {
    std::vector<uint32_t> expected = picture();
    expected[static_cast<size_t>(paint_y) * 640 + paint_x] = paint;
    return expected;
  };
  ChangedRows changed{};
  window.change_a_band(changed);
  EXPECT_EQ(pixels_wrong(shown(&changed), picture_but_the_paint()), 0) << "a band of rows";

  const ChangedRows none{};
  window.overlay.set({{"volume 90%"}, true});
  const std::vector<uint32_t> covered = shown(&none);
  const BoxedDifferences differ =
      differences(covered, picture_but_the_paint(), window.overlay.boxes(640, 480), 640);
  EXPECT_GT(differ.inside, 0) << "the boxes come";
  EXPECT_EQ(differ.outside, 0) << "the boxes come";
  window.overlay.set({});
  EXPECT_EQ(pixels_wrong(shown(&none), picture_but_the_paint()), 0) << "the boxes go";
}

TEST(Display, TheServerIsGivenWhatEachPictureDrewOnAnImageOfItsOwn) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  for (const ScalingMode mode : {ScalingMode::sharp, ScalingMode::pixel, ScalingMode::integer}) {
    SCOPED_TRACE(scaling_mode_name(mode));
    own_image_is_given_what_each_picture_drew(mode);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The image of its own needs a server that shares memory with us; where it cannot, the window's
// presenter is SDL's surface, and the picture reaches the server all the same.
TEST(Display, WhereTheServerSharesNoMemoryThePictureGoesThroughSdlsSurface) {
  [[maybe_unused]] const XLibrariesOwn libraries_own;
  const std::string display = std::getenv("DISPLAY");
  const struct {
    SharedMemory memory;
    bool own_image;
  } cases[] = {{SharedMemory::local, true}, {SharedMemory::none, false},
               {SharedMemory::remote, false}};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // SDL's connection goes to each case's server
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.memory));
    XServer server("800x600x24", c.memory);
    if (server.display() == ":") {
      // A server in an IPC namespace of its own needs the right to make one.
      if (c.memory == SharedMemory::remote) {
        std::fprintf(stderr, "no IPC namespace of its own for the remote case: not tried\n");
      } else {
        ADD_FAILURE() << "no X server";
      }
      continue;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
      PresentedWindow window("fallback", Presenter::create);
      ASSERT_NE(window.presenter, nullptr);
      EXPECT_EQ(x11_presenter(window.window) != nullptr, c.own_image);
      window.show(ScalingMode::sharp, nullptr);
      window.presenter->wait_until_shown();
      const std::vector<uint32_t> expected =
          in_the_window(window.picture.indexed(), ScalingMode::sharp, 640, 480);
      EXPECT_EQ(pixels_wrong(pixels_at_the_server(window.window, 640, 480), expected), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // before its server stops
  }
  setenv("DISPLAY", display.c_str(), 1);
}

// Where the window system copies the rows that repeat the row above them, what it shows is
// still what the scalers write, byte for byte, picture after picture: at a size between whole
// factors (sharp's blended rows, pixel's rows of two heights), and at whole ones.
TEST(Display, RowsCopiedByTheServerShowWhatTheScalersWrite) {
  [[maybe_unused]] const XLibrariesOwn libraries_own;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const struct {
    int width, height;
    ScalingMode mode;
  } cases[] = {{1440, 1080, ScalingMode::sharp},
               {1440, 1080, ScalingMode::pixel},
               {1440, 1080, ScalingMode::integer},
               {1600, 1200, ScalingMode::sharp}};
  for (const auto& [width, height, mode] : cases) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << " " << scaling_mode_name(mode));
    PresentedWindow window("copies", x11_presenter, width, height);
    ASSERT_NE(window.presenter, nullptr);
    const auto expect_the_picture = [&](const ChangedRows* changed, const char* step) {
      window.show(mode, changed);
      window.presenter->wait_until_shown();
      EXPECT_EQ(pixels_wrong(pixels_at_the_server(window.window, width, height),
                             in_the_window(window.picture.indexed(), mode, width, height), width),
                0)
          << step;
    };
    expect_the_picture(nullptr, "whole");
    // Some rows changed, some of them again, the first and the last among them.
    for (const std::vector<int>& rows :
         {std::vector<int>{0, 1, 2, 57, 58, 199}, {1, 100, 101, 102, 150, 198, 199}, {0, 57}}) {
      ChangedRows changed{};
      for (const int r : rows) {
        changed[static_cast<size_t>(r)] = true;
        for (int x = 0; x < frame_width; ++x) {
          uint8_t& pixel = window.picture.frame[static_cast<size_t>(r * frame_width + x)];
          pixel = static_cast<uint8_t>((pixel + x / 3 + 1) % 39);
        }
      }
      expect_the_picture(&changed, "changed rows");
    }
    // No row is left while the boxes show, or as they go: they are given whole.
    const ChangedRows none{};
    window.overlay.set({{"volume 90%"}, true});
    window.show(mode, &none);
    window.presenter->wait_until_shown();
    const BoxedDifferences differ =
        differences(pixels_at_the_server(window.window, width, height),
                    in_the_window(window.picture.indexed(), mode, width, height),
                    window.overlay.boxes(width, height), width);
    EXPECT_GT(differ.inside, 0);
    EXPECT_EQ(differ.outside, 0);
    window.overlay.set({});
    expect_the_picture(&none, "the boxes gone");
    ChangedRows changed{};
    window.change_a_band(changed);
    expect_the_picture(&changed, "a band after the boxes");
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A copy within a window reads what the window shows: while another window covers a part of
// it, no row is copied from there, and every pixel that shows is what the scalers write. On a
// server of the test's own without compositing, where what is covered is not kept. At
// 1440 x 1080 pixel scaling's output row 141 repeats row 140, the cover's last.
TEST(Display, NoRowIsCopiedFromUnderAnotherWindow) {
  [[maybe_unused]] const XLibrariesOwn libraries_own;
  const std::string display = std::getenv("DISPLAY");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  {
    XServer server("1600x1200x24");
    ASSERT_NE(server.display(), ":");
    setenv("DISPLAY", server.display().c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const ScalingMode mode : {ScalingMode::pixel, ScalingMode::sharp}) {
      SCOPED_TRACE(scaling_mode_name(mode));
      PresentedWindow window("covered", x11_presenter, 1440, 1080);
      ASSERT_NE(window.presenter, nullptr);
      window.show(mode, nullptr);
      window.presenter->wait_until_shown();
      const PixelRect covered{200, 100, 200, 41};
      const std::shared_ptr<void> cover =
          cover_window(window.window, covered.x, covered.y, covered.width, covered.height);
      ASSERT_NE(cover, nullptr);
      ChangedRows changed{};
      window.change_a_band(changed);
      for (int r = 10; r < 40; ++r) changed[static_cast<size_t>(r)] = true;  // under the cover
      std::fill_n(window.picture.frame.begin() + 10 * frame_width, 30 * frame_width, 33);
      window.show(mode, &changed);
      window.presenter->wait_until_shown();
      std::vector<uint32_t> shown = pixels_at_the_server(window.window, 1440, 1080);
      std::vector<uint32_t> expected = in_the_window(window.picture.indexed(), mode, 1440, 1080);
      for (int y = covered.y; y < covered.y + covered.height; ++y) {
        for (int x = covered.x; x < covered.x + covered.width; ++x)
          shown[static_cast<size_t>(y) * 1440 + x] = expected[static_cast<size_t>(y) * 1440 + x];
      }
      EXPECT_EQ(pixels_wrong(shown, expected, 1440), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // before its server stops
  }
  setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
