// The song's period and the seek points, on real libxmp: the demo's module and two small ones,
// one that repeats itself from its restart on and one whose loops all differ.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "snd/native/module_player.h"
#include "snd/native/seek_points.h"
#include "snd/native/song_period.h"
#include "xm_fixture.h"

namespace {

std::vector<uint8_t> demo_module() {
  std::ifstream in(std::string(DEMO_DATA) + "/people2.xm", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PlayerSettings looping(int rate, int interpolation = XMP_INTERP_LINEAR) {
  return {rate, 0, interpolation, 0};
}

int64_t frames_of_ms(int64_t ms, int rate) { return ms * rate / 1000; }

// The sample frames [from, from + frames) of the render of `module` from its start.
std::vector<uint8_t> render_from_start(const std::vector<uint8_t>& module,
                                       const PlayerSettings& settings, int64_t from,
                                       int64_t frames);

// The next `frames` sample frames of `player`.
std::vector<uint8_t> next_frames(xmp_context player, const PlayerSettings& settings,
                                 int64_t frames) {
  std::vector<uint8_t> out(static_cast<size_t>(frames * frame_bytes_of(settings.format)));
  EXPECT_EQ(xmp_play_buffer(player, out.data(), static_cast<int>(out.size()), settings.loops), 0);
  return out;
}

std::vector<uint8_t> render_from_start(const std::vector<uint8_t>& module,
                                       const PlayerSettings& settings, int64_t from,
                                       int64_t frames) {
  xmp_context player = start_player(module, settings);
  EXPECT_NE(player, nullptr);
  if (!player) return {};
  render_and_drop(player, settings, from);
  std::vector<uint8_t> out = next_frames(player, settings, frames);
  xmp_free_context(player);
  return out;
}

// The periods libxmp's renders of the demo's module show: at 125 BPM throughout, each tick 20 ms
// (a whole number of frames: 220 at 11025 Hz), the song loops after 6144 ticks (122.88 s) back to
// tick 768 (15.36 s) and plays the same from there on, at every rate and interpolation. With
// linear interpolation tick 768 differs in its first frames, which blend in the frame before:
// the repetition is found from the next tick.
TEST(SongPeriod, OfTheDemosModuleIsItsLoopFromItsRestartOn) {
  const std::vector<uint8_t> module = demo_module();
  ASSERT_FALSE(module.empty());
  for (const int rate : {11025, 22050, 44100, 48000}) {
    for (const int interpolation : {XMP_INTERP_NEAREST, XMP_INTERP_LINEAR}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz, interpolation " + std::to_string(interpolation));
      const int64_t tick = rate / 50;
      const auto period = find_song_period(module, looping(rate, interpolation));
      ASSERT_TRUE(period);
      EXPECT_EQ(period->length, (6144 - 768) * tick);
      EXPECT_EQ(period->from, (interpolation == XMP_INTERP_LINEAR ? 769 : 768) * tick);
    }
  }
}

TEST(SongPeriod, IsFoundOnlyWhereTheLoopsAreAlike) {
  const struct {
    const char* name;
    std::vector<uint8_t> module;
    bool repeats;
  } cases[] = {
      {"a pattern repeated from the restart", make_test_xm(), true},
      {"the same with a note held over the loops", make_test_xm(true), false},
      {"not a module libxmp takes", std::vector<uint8_t>(64, 0x55), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto period = find_song_period(c.module, looping(44100));
    ASSERT_EQ(period.has_value(), c.repeats);
    if (!period) continue;
    EXPECT_EQ(period->length, frames_of_ms(test_xm_loop_ms, 44100));
    EXPECT_LE(period->from, frames_of_ms(test_xm_pass_ms, 44100));
  }
}

TEST(SongPeriod, MapsEachSampleToTheEarliestThatPlaysAlike) {
  const SongPeriod period{100, 50};
  const struct {
    int64_t sample, alike;
  } cases[] = {{0, 0}, {99, 99}, {100, 100}, {149, 149}, {150, 100}, {151, 101},
               {199, 149}, {200, 100}, {1234, 134}};
  for (const auto& c : cases) EXPECT_EQ(period.earliest_alike(c.sample), c.alike) << c.sample;
}

// A player from the seek points plays on exactly as the render from the start, at samples in
// the first pass, about the loop's ends and far beyond them, also where the loops differ.
TEST(SeekPoints, PlayOnAsTheRenderFromTheStart) {
  const PlayerSettings settings = looping(44100);
  const int64_t pass = frames_of_ms(test_xm_pass_ms, 44100);
  const int64_t loop = frames_of_ms(test_xm_loop_ms, 44100);
  const struct {
    const char* name;
    std::vector<uint8_t> module;
    std::vector<int64_t> samples;
    bool repeats;
  } cases[] = {
      {"a pattern repeated from the restart", make_test_xm(),
       {0, 1000, pass - 1, pass, pass + 1, pass + loop - 1, pass + loop, 37 * loop + 5,
        400 * loop + 777}, true},
      {"the same with a note held over the loops", make_test_xm(true),
       {0, pass - 1, pass, pass + loop + 3, 7 * loop}, false},
      {"the demo's module", demo_module(),
       {frames_of_ms(15'360, 44100), frames_of_ms(122'880, 44100) - 1,
        frames_of_ms(122'880, 44100), frames_of_ms(230'400, 44100) + 1,
        frames_of_ms(555'555, 44100)}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SeekPoints points(c.module, settings);
    xmp_free_context(points.player_at(0));  // the first seek begins the search and the points
    EXPECT_EQ(points.searched_period().has_value(), c.repeats);
    for (const int64_t sample : c.samples) {
      SCOPED_TRACE("sample " + std::to_string(sample));
      xmp_context player = points.player_at(sample);
      ASSERT_NE(player, nullptr);
      EXPECT_TRUE(next_frames(player, settings, 4096) ==
                  render_from_start(c.module, settings, sample, 4096));
      xmp_free_context(player);
    }
  }
}

}  // namespace
