// What reaches the audio device: SDL's disk driver writes every buffer the sound system fills
// to a file, which must hold exactly what libxmp renders of the same module at the same settings.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "snd/config.h"
#include "snd/snd.h"
#include "support/temp_dir.h"
#include "viewer/viewer_commands.h"
#include "xm_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Settings {
  int rate;
  SndOutputMode mode;
  SndQuality quality;
  int buffer_frames;
};

int xmp_format(SndOutputMode mode) {
  return (is_16bit(mode) ? 0 : XMP_FORMAT_8BIT) | (is_stereo(mode) ? 0 : XMP_FORMAT_MONO);
}

int xmp_interpolation(SndQuality quality) {
  return quality == SndQuality::nearest  ? XMP_INTERP_NEAREST
         : quality == SndQuality::linear ? XMP_INTERP_LINEAR
                                         : XMP_INTERP_SPLINE;
}

// libxmp's own render of `module`: `bytes` bytes from its start, looping for ever or one pass.
std::vector<uint8_t> render(const std::vector<uint8_t>& module, const Settings& settings,
                            size_t bytes, bool loop) {
  xmp_context player = xmp_create_context();
  EXPECT_EQ(xmp_load_module_from_memory(player, module.data(), static_cast<long>(module.size())),
            0);
  EXPECT_EQ(xmp_start_player(player, settings.rate, xmp_format(settings.mode)), 0);
  xmp_set_player(player, XMP_PLAYER_INTERP, xmp_interpolation(settings.quality));
  std::vector<uint8_t> out(bytes, 0);
  const size_t chunk = static_cast<size_t>(settings.buffer_frames) * frame_bytes(settings.mode);
  for (size_t at = 0; at < bytes; at += chunk) {
    const int length = static_cast<int>(std::min(chunk, bytes - at));
    if (xmp_play_buffer(player, out.data() + at, length, loop ? 0 : 1) != 0) break;
  }
  xmp_end_player(player);
  xmp_free_context(player);
  return out;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the module's sound begins in the device's stream: the start of the first buffer that
// is not silent (the device plays silence from snd_init until the play starts).
size_t first_sounding_buffer(const std::vector<uint8_t>& stream, size_t buffer_bytes) {
  const auto sound = std::find_if(stream.begin(), stream.end(), [](uint8_t b) { return b != 0; });
  const size_t at = static_cast<size_t>(sound - stream.begin());
  return at - at % buffer_bytes;
}

bool silent(const uint8_t* begin, const uint8_t* end) {
  return std::all_of(begin, end, [](uint8_t b) { return b == 0; });
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer a millisecond: faster than real time
    module_path = dir.write("song.xm", module);
  }
  void TearDown() override { snd_close(); }

  // Plays `plays` copies of the module at `settings` until the device has taken `bytes` bytes
  // past its first buffers, closes the sound system and gives what reached the device.
  // `before_play` runs once the sound system is up, `while_playing` once the plays started.
  std::vector<uint8_t> play_to_device(const Settings& settings, bool loop, int plays,
                                      size_t bytes,
                                      const std::function<void()>& before_play = {},
                                      const std::function<void()>& while_playing = {}) {
    snd_startup();
    EXPECT_NE(snd_detect(), 0);
    SndConfig& config = snd_config();
    config.rate = settings.rate;
    config.mode = settings.mode;
    config.quality = settings.quality;
    config.buffer_frames = settings.buffer_frames;
    EXPECT_NE(snd_init(), 0) << snd_error_text(snd_last_error());
    if (before_play) before_play();
    std::vector<SndModule*> modules;
    for (int i = 0; i < plays; ++i) {
      modules.push_back(snd_load_module(module_path.c_str()));
      EXPECT_NE(snd_play_module(modules.back(), loop ? 1 : 0), 0);
    }
    if (while_playing) while_playing();
    // Until the device holds `bytes` from the buffer in which the sound begins: its silent
    // start lasts as long as a loaded machine takes to get going. (The limit only keeps a
    // broken device from hanging the test.)
    const auto give_up = std::chrono::steady_clock::now() + 120s;
    const std::filesystem::path device_file = dir / "device.raw";
    const size_t buffer_bytes = settings.buffer_frames * frame_bytes(settings.mode);
    // Each look reads only what came since the last, until the sound has begun, then only the
    // size: the device writes far faster than real time, and a sanitizer's build reads slowly.
    size_t scanned = 0;
    std::optional<size_t> sound_start;
    const auto holds_enough = [&] {
      std::error_code error;
      const size_t size = std::filesystem::file_size(device_file, error);
      if (error) return false;
      if (!sound_start && size > scanned) {
        std::ifstream in(device_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(scanned));
        std::vector<uint8_t> chunk(size - scanned);
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        chunk.resize(static_cast<size_t>(in.gcount()));
        const auto sound = std::find_if(chunk.begin(), chunk.end(), [](uint8_t b) { return b != 0; });
        if (sound != chunk.end()) {
          const size_t at = scanned + static_cast<size_t>(sound - chunk.begin());
          sound_start = at - at % buffer_bytes;
        }
        scanned += chunk.size();
      }
      return sound_start && size >= *sound_start + bytes;
    };
    while (!holds_enough() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_NE(snd_close(), 0);
    for (SndModule* loaded : modules) snd_free_module(loaded);
    return read_file(device_file);
  }

  TempDir dir;
  const std::vector<uint8_t> module = make_test_xm();
  std::string module_path;
};

// Two passes and a bit: the restart position is played twice.
constexpr int compared_ms = 2 * test_xm_pass_ms + 200;

size_t bytes_for(const Settings& settings, int ms) {
  return static_cast<size_t>(settings.rate) * ms / 1000 * frame_bytes(settings.mode);
}

TEST_F(DiskAudio, DeviceGetsThePlayersOwnRender) {
  const Settings cases[] = {
      {44100, SndOutputMode::stereo_16bit, SndQuality::linear, 1024},
      {22050, SndOutputMode::mono_8bit, SndQuality::nearest, 512},
      {48000, SndOutputMode::mono_16bit, SndQuality::spline, 2048},
      {11025, SndOutputMode::stereo_8bit, SndQuality::spline, 256},
  };
  for (const Settings& settings : cases) {
    for (const bool loop : {true, false}) {
      SCOPED_TRACE(testing::Message() << settings.rate << " Hz " << mode_name(settings.mode) << ", "
                                      << quality_name(settings.quality) << ", loop " << loop);
      const size_t bytes = bytes_for(settings, compared_ms);
      const std::vector<uint8_t> device = play_to_device(settings, loop, 1, bytes);
      const size_t start =
          first_sounding_buffer(device, settings.buffer_frames * frame_bytes(settings.mode));
      ASSERT_GE(device.size(), start + bytes);
      const std::vector<uint8_t> expected = render(module, settings, bytes, loop);
      const auto differ = std::mismatch(expected.begin(), expected.end(), device.begin() + start);
      ASSERT_EQ(differ.first - expected.begin(), static_cast<long>(bytes)) << "first difference";
      // Past the end of the first pass the music goes on from the restart position, or stops.
      const size_t tail = bytes_for(settings, test_xm_pass_ms + 100);
      EXPECT_EQ(silent(device.data() + start + tail, device.data() + start + bytes), !loop);
    }
  }
}

TEST_F(DiskAudio, TwoPlaysAreMixed) {
  const Settings settings{44100, SndOutputMode::stereo_16bit, SndQuality::linear, 1024};
  const size_t buffer_bytes = settings.buffer_frames * frame_bytes(settings.mode);
  const size_t bytes = bytes_for(settings, compared_ms);
  const std::vector<uint8_t> device = play_to_device(settings, true, 2, bytes + 32 * buffer_bytes);
  const size_t start = first_sounding_buffer(device, buffer_bytes);
  const std::vector<uint8_t> one = render(module, settings, bytes, true);
  // The second play may start some buffers after the first.
  const auto mixed = [&](size_t delay) {
    std::vector<uint8_t> sum(bytes);
    for (size_t at = 0; at + 1 < bytes; at += 2) {
      int16_t a, b = 0;
      std::memcpy(&a, one.data() + at, 2);
      if (at >= delay) std::memcpy(&b, one.data() + at - delay, 2);
      const int16_t s = static_cast<int16_t>(std::clamp(a + b, -32768, 32767));
      std::memcpy(sum.data() + at, &s, 2);
    }
    return sum;
  };
  ASSERT_GE(device.size(), start + bytes);
  bool matched = false;
  for (size_t delay = 0; delay <= 32 * buffer_bytes && !matched; delay += buffer_bytes) {
    const std::vector<uint8_t> expected = mixed(delay);
    matched = std::equal(expected.begin(), expected.end(), device.begin() + start);
  }
  EXPECT_TRUE(matched);
}

// The volume the window sets through its command is the sound system's mixing volume: every
// sample of the player's render scaled by it, truncated toward zero.
TEST_F(DiskAudio, TheViewersVolumeScalesEverySample) {
  for (const Settings& settings : {Settings{44100, SndOutputMode::stereo_16bit, SndQuality::linear, 1024},
                                   Settings{22050, SndOutputMode::mono_8bit, SndQuality::nearest, 512}}) {
    for (const int percent : {70, 10}) {
      SCOPED_TRACE(testing::Message() << mode_name(settings.mode) << " at " << percent << "%");
      const size_t bytes = bytes_for(settings, test_xm_pass_ms);
      const std::vector<uint8_t> device = play_to_device(settings, true, 1, bytes, [&] {
        EXPECT_TRUE(run_viewer_command(ViewerCommand::set_volume, percent));
      });
      const size_t start =
          first_sounding_buffer(device, settings.buffer_frames * frame_bytes(settings.mode));
      ASSERT_GE(device.size(), start + bytes);
      std::vector<uint8_t> expected = render(module, settings, bytes, true);
      const bool wide = is_16bit(settings.mode);
      for (size_t at = 0; at + (wide ? 1 : 0) < bytes; at += wide ? 2 : 1) {
        if (wide) {
          int16_t sample;
          std::memcpy(&sample, expected.data() + at, 2);
          sample = static_cast<int16_t>(sample * percent / 100);
          std::memcpy(expected.data() + at, &sample, 2);
        } else {
          expected[at] = static_cast<uint8_t>(static_cast<int8_t>(expected[at]) * percent / 100);
        }
      }
      const auto differ = std::mismatch(expected.begin(), expected.end(), device.begin() + start);
      EXPECT_EQ(differ.first - expected.begin(), static_cast<long>(bytes)) << "first difference";
    }
  }
}

// A pause holds the module where it is: the device gets silence while it lasts, and after it
// the music goes on from the very sample it stopped at.
TEST_F(DiskAudio, APauseHoldsTheModuleAndItGoesOnInStep) {
  const Settings settings{44100, SndOutputMode::stereo_16bit, SndQuality::linear, 1024};
  const size_t buffer_bytes = settings.buffer_frames * frame_bytes(settings.mode);
  const size_t bytes = bytes_for(settings, compared_ms);
  const std::filesystem::path device_file = dir / "device.raw";
  constexpr size_t paused_buffers = 100;  // far longer than any quiet spell of the module
  const std::vector<uint8_t> device =
      play_to_device(settings, true, 1, bytes + (paused_buffers + 50) * buffer_bytes, {}, [&] {
        std::error_code error;
        while (std::filesystem::file_size(device_file, error) < 80 * buffer_bytes) {
          std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(run_viewer_command(ViewerCommand::pause));
        const size_t paused_at = std::filesystem::file_size(device_file, error);
        while (std::filesystem::file_size(device_file, error) < paused_at + paused_buffers * buffer_bytes) {
          std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(run_viewer_command(ViewerCommand::resume));
      });
  const size_t start = first_sounding_buffer(device, buffer_bytes);
  // The pause: the first run of silent buffers, at least half as long as it was held.
  size_t pause_begin = 0, pause_end = 0;
  for (size_t at = start; at + buffer_bytes <= device.size() && !pause_end; at += buffer_bytes) {
    if (silent(device.data() + at, device.data() + at + buffer_bytes)) {
      if (!pause_begin) pause_begin = at;
    } else if (pause_begin && at - pause_begin >= paused_buffers / 2 * buffer_bytes) {
      pause_end = at;
    } else {
      pause_begin = 0;
    }
  }
  ASSERT_NE(pause_end, 0u) << "no pause found";
  std::vector<uint8_t> heard(device.begin() + start, device.begin() + pause_begin);
  heard.insert(heard.end(), device.begin() + pause_end, device.end());
  ASSERT_GE(heard.size(), bytes);
  const std::vector<uint8_t> expected = render(module, settings, bytes, true);
  const auto differ = std::mismatch(expected.begin(), expected.end(), heard.begin());
  EXPECT_EQ(differ.first - expected.begin(), static_cast<long>(bytes)) << "first difference";
}

}  // namespace
