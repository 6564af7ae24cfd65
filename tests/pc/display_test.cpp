// The mode switch and the window under SDL's dummy video driver: the picture through the DAC,
// the 4:3 letterbox, and the window's keys.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "gfx/video.h"
#include "pc/console.h"
#include "pc/ports.h"
#include "pc/dac.h"
#include "pc/hardware.h"
#include "pc/screen.h"

namespace {

SDL_Window* machine_window() {
  for (uint32_t id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

bool all_bytes(const uint8_t* bytes, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

TEST(ModeSwitch, GraphicsOpensTheWindowClearedAndTextClosesIt) {
  std::memset(screen, 0x55, sizeof screen);
  set_video_mode(0x13);
  SDL_Window* window = machine_window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "VANTRE DEMO");
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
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

using Rgb = std::array<int, 3>;

Rgb window_pixel(int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(machine_window());
  uint32_t pixel;
  std::memcpy(&pixel, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  uint8_t r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return {r, g, b};
}

void show_next_refresh() {
  wait_retrace();  // the polls observe the refresh that begins in between
  wait_retrace();
}

// 6-bit DAC levels and the 8-bit levels they are shown as: round(v * 255 / 63).
constexpr uint8_t dac_levels[6] = {0, 1, 31, 32, 62, 63};
constexpr int shown_levels[6] = {0, 4, 125, 130, 251, 255};

TEST(Display, ShowsTheScreenThroughTheDacAt4To3Letterboxed) {
  set_video_mode(0x13);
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

  // 640 x 480: each screen column two window columns, each screen row two or three rows.
  const struct {
    int x, y, entry;
  } full_window[] = {{0, 0, 1},     {1, 2, 1},     {2, 2, 6},     {1, 3, 6},     {639, 0, 2},
                     {638, 2, 2},   {0, 479, 3},   {1, 478, 3},   {1, 477, 6},   {320, 240, 4},
                     {321, 242, 4}, {322, 240, 5}, {320, 243, 6}, {100, 100, 6}};
  for (const auto& p : full_window) {
    EXPECT_EQ(window_pixel(p.x, p.y), shown(p.entry)) << p.x << "," << p.y;
  }

  const Rgb black{0, 0, 0};
  SDL_SetWindowSize(machine_window(), 1200, 720);  // wider: bars left and right
  show_next_refresh();
  EXPECT_EQ(window_pixel(0, 0), black);
  EXPECT_EQ(window_pixel(119, 0), black);
  EXPECT_EQ(window_pixel(120, 0), shown(1));
  EXPECT_EQ(window_pixel(1079, 0), shown(2));
  EXPECT_EQ(window_pixel(1080, 0), black);
  EXPECT_EQ(window_pixel(1199, 719), black);

  SDL_SetWindowSize(machine_window(), 960, 1000);  // taller: bars above and below
  show_next_refresh();
  EXPECT_EQ(window_pixel(0, 139), black);
  EXPECT_EQ(window_pixel(0, 140), shown(1));
  EXPECT_EQ(window_pixel(0, 859), shown(3));
  EXPECT_EQ(window_pixel(0, 860), black);
  set_video_mode(0x03);
}

// Every pixel of the 640 x 480 window against `screen` through the DAC.
void expect_window_shows_screen() {
  const uint8_t* dac = vga_dac();
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* entry = dac + 3 * screen[(y * 200 / 480) * 320 + x / 2];
      const Rgb expected{shown_level(entry[0]), shown_level(entry[1]),
                         shown_level(entry[2])};
      if (!(window_pixel(x, y) == expected) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Only rows that changed are drawn again, so a picture after a change of a few rows, and after
// a change of the DAC alone, must still be whole.
TEST(Display, APictureAfterAFewChangedRowsOrANewPaletteIsWhole) {
  set_video_mode(0x13);
  for (int i = 0; i < frame_size; ++i) screen[i] = static_cast<uint8_t>(i % 7 + (i / 320) % 5);
  show_next_refresh();
  expect_window_shows_screen();

  std::memset(screen + 37 * 320, 9, 320);  // one row
  screen[199 * 320 + 5] = 12;              // one pixel of the last row
  show_next_refresh();
  expect_window_shows_screen();

  outp(0x3C8, 9);  // the DAC alone
  outp(0x3C9, 63);
  outp(0x3C9, 0);
  outp(0x3C9, 40);
  show_next_refresh();
  expect_window_shows_screen();
  set_video_mode(0x03);
}

void push_key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = SDL_GetWindowID(machine_window());
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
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

}  // namespace
