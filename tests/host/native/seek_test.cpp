// Seeking through the window's keys, with the demo's data, the real sound system on SDL's disk
// audio driver and the dummy video driver: after each seek the frame on screen is
// vantre-capture's frame of the tick the title names, and the device goes on with libxmp's
// render of the whole song from its start, sample for sample from that tick's sample on.
#include <SDL.h>
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demo/show_data.h"
#include "fx/sine_table.h"
#include "gfx/video.h"
#include "pc/console.h"
#include "pc/host.h"
#include "pc/raster.h"
#include "pc/screen.h"
#include "show_frames.h"
#include "snd/refresh_rate.h"
#include "snd/snd.h"
#include "snd/tick_period.h"
#include "support/temp_dir.h"
#include "support/typed_key.h"
#include "viewer/viewer_commands.h"

namespace {

using namespace std::chrono_literals;

constexpr int mixing_rate = 44100;     // the default settings: 16-bit stereo, linear
constexpr size_t buffer_bytes = 1024 * 4;
constexpr int64_t compared_frames = mixing_rate / 4;

void no_tick() {}

SDL_Window* machine_window() {
  for (uint32_t id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// libxmp's render of the whole song from its start, looping, at the default settings: the
// sample frames [from, from + count).
std::vector<uint8_t> song_render(const std::string& path, int64_t from, int64_t count) {
  xmp_context player = xmp_create_context();
  EXPECT_EQ(xmp_load_module(player, path.c_str()), 0);
  EXPECT_EQ(xmp_start_player(player, mixing_rate, 0), 0);
  xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  std::vector<uint8_t> chunk(buffer_bytes);
  std::vector<uint8_t> wanted;
  for (int64_t at = 0; at < from + count; at += 1024) {
    xmp_play_buffer(player, chunk.data(), static_cast<int>(chunk.size()), 0);
    for (int64_t i = 0; i < 1024; ++i) {
      if (at + i >= from && at + i < from + count) {
        wanted.insert(wanted.end(), chunk.begin() + i * 4, chunk.begin() + i * 4 + 4);
      }
    }
  }
  xmp_end_player(player);
  xmp_free_context(player);
  return wanted;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Seeking : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device_file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);  // about twice as fast as real time
    build_sine_table();
    pictures = load_show_data(DEMO_DATA);
    set_video_mode(0x13);
    ASSERT_NE(snd_startup(), 0);
    ASSERT_NE(snd_detect(), 0);
    ASSERT_NE(snd_init(), 0);
    music = snd_load_module(module_path.c_str());
    ASSERT_NE(music, nullptr);
    ASSERT_NE(snd_play_module(music, 1), 0);
    // At the measured refresh, as the demo asks for it: the ticks are the display's frames,
    // of an exact period. The frame loop is not run here: the ticks count, nothing composes.
    ASSERT_NE(snd_refresh_rate(), 0u);
    ASSERT_TRUE(measured_refresh());
    period = measured_refresh()->frame;
    ASSERT_NE(snd_set_timer_callbacks(measured_refresh()->rate, 0, no_tick, nullptr, nullptr), 0);
  }
  void TearDown() override {
    snd_free_module(music);
    snd_close();
    set_video_mode(0x03);
  }

  // Types `keys` into the window and lets the console take them; the tick the title names.
  // SDL's poll stops at the mark its last pump left, which a pause's end can leave unread: the
  // keys typed after it come at the second refresh observed.
  int64_t seek_with(std::initializer_list<SDL_Keycode> keys) {
    for (SDL_Keycode key : keys) type_key(key);
    for (int refresh = 0; refresh < 2; ++refresh) {
      machine_sleep_until(vga_frame_start(vga_raster_at(machine_time_ns()).frame + 1));
      console_key_waiting();
    }
    std::smatch tick;
    const std::string title = SDL_GetWindowTitle(machine_window());
    if (!std::regex_search(title, tick, std::regex("tick ([0-9]+)"))) {
      ADD_FAILURE() << "no place in the title: " << title;
      return -1;
    }
    return std::stoll(tick[1]);
  }

  // The device's stream from about `since` bytes on holds, from a buffer's start, the song's
  // render from sample frame `sample`.
  void expect_music_from(size_t since, int64_t sample) {
    const std::vector<uint8_t> wanted = song_render(module_path, sample, compared_frames);
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    std::error_code error;
    while (std::filesystem::file_size(device_file, error) < since + wanted.size() + 64 * buffer_bytes &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(5ms);
    }
    const std::vector<uint8_t> device = read_file(device_file);
    const size_t first = since > 4 * buffer_bytes ? since / buffer_bytes * buffer_bytes - 4 * buffer_bytes : 0;
    for (size_t at = first; at + wanted.size() <= device.size(); at += buffer_bytes) {
      if (std::memcmp(device.data() + at, wanted.data(), wanted.size()) == 0) return;
    }
    ADD_FAILURE() << "the device never plays the song from sample " << sample;
  }

  // Each frame is vantre-capture's frame of its tick, composed in one pass over the ticks.
  void expect_frames_of(std::vector<std::pair<int64_t, std::vector<uint8_t>>> shown) {
    std::sort(shown.begin(), shown.end());
    ShowFrames frames(pictures, -1);
    for (const auto& [tick, picture] : shown) {
      frames.advance_to(tick);
      EXPECT_TRUE(std::equal(picture.begin(), picture.end(), frames.pixels()))
          << "the frame on screen is not that of tick " << tick;
    }
  }

  TempDir dir;
  const std::string device_file = (dir / "device.raw").string();
  const std::string module_path = std::string(DEMO_DATA) + "/people2.xm";
  ScenePictures pictures{};
  SndModule* music = nullptr;
  SndTickPeriod period{1, 1};
};

// The song's first pass lasts 122.9 s: the two 60 s steps ahead pass its loop.
TEST_F(Seeking, FrameAndMusicAreThoseOfContinuousPlaybackAtTheTick) {
  const struct {
    const char* name;
    std::initializer_list<SDL_Keycode> keys;
    int64_t tick;  // the tick the keys lead to, or -1 where it depends on when they come
  } cases[] = {
      {"5 s ahead", {SDLK_RIGHT}, -1},
      {"60 s ahead twice, past the loop", {SDLK_UP, SDLK_PAGEUP}, -1},
      {"5 s back", {SDLK_LEFT}, -1},
      {"60 s back", {SDLK_DOWN}, -1},
      {"60 s back at the start", {SDLK_HOME, SDLK_PAGEDOWN}, 0},
      {"5 s ahead from the start while paused", {SDLK_PAUSE, SDLK_HOME, SDLK_RIGHT, SDLK_PAUSE},
       350},  // 5 s of 70.086 Hz
      {"frame steps while paused", {SDLK_PAUSE, SDLK_HOME, SDLK_PERIOD, SDLK_PERIOD, SDLK_PERIOD,
                                    SDLK_COMMA, SDLK_PAUSE}, 2},
      {"far ahead, then a frame back while paused", {SDLK_PAUSE, SDLK_PAGEUP, SDLK_PAGEUP,
                                                     SDLK_COMMA, SDLK_PAUSE}, -1},
      {"the first tick", {SDLK_HOME}, 0},
  };
  std::this_thread::sleep_for(300ms);  // the show under way
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> shown;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    const size_t since = std::filesystem::file_size(device_file, error);
    const int64_t tick = seek_with(c.keys);
    ASSERT_GE(tick, 0);
    if (c.tick >= 0) {
      EXPECT_EQ(tick, c.tick);
    }
    // The show is as just after the tick that follows the frame's.
    expect_music_from(since, sample_of_tick(tick + 1, period, mixing_rate));
    shown.emplace_back(tick, std::vector<uint8_t>(screen, screen + sizeof screen));
  }
  expect_frames_of(std::move(shown));
}

}  // namespace
