/*
 * Listens to the finished song by numbers: renders it through libxmp, then measures peaks,
 * short-window loudness and the left-right balance. The full mix is checked for headroom and gaps,
 * and each channel is rendered alone to check that it is heard on the side its panning asks for.
 * Rendering past the wrap lets the gap check cover the loop point too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "song_fixture.h"

namespace {

constexpr int after_wrap_ms = 3000;
// 4410 frames. The scans advance by half a window, so any gap of 150 ms holds at least one whole
// window.
constexpr size_t window_frames = render_rate / 10;  // 100 ms

size_t intro_frames() {
  return static_cast<size_t>(orders_ms(song(), 0, song().restart) * render_rate / 1000);
}

// The loudest 100 ms window, in dBFS.
double loudest_window_dbfs(const Rendering& rendering) {
  // Starts at the floor of rms_dbfs, which is also the result for a recording shorter than one
  // window.
  double loudest = -200;
  for (size_t first = 0; first + window_frames <= rendering.frames(); first += window_frames / 2) {
    loudest = std::max(loudest, rms_dbfs(rendering, first, window_frames));
  }
  return loudest;
}

// The panning a channel plays at: that of its first note, set by effect 8xx or by the sample.
int channel_pan(int channel) {
  const XmModule& module = song();
  // Follows the order list, not the pattern numbers, to find the first cell in playing order that
  // names an instrument. Instrument numbers count from 1, hence the subtraction, and -1 means the
  // channel never names one.
  for (uint8_t order : module.orders) {
    const XmPattern& pattern = module.patterns[order];
    for (int row = 0; row < pattern.rows; ++row) {
      const XmCell& cell = pattern.cells[row * module.channels + channel];
      if (cell.instrument == 0) continue;
      return cell.effect == 0x8 ? cell.param : module.instruments[cell.instrument - 1].sample.panning;
    }
  }
  return -1;
}

}  // namespace

TEST(SongRender, PeaksBelowMinusOneDbfsAndStaysOffTheRailsAtEveryInterpolation) {
  // 32768 * 0.8913 gives 29204 as the limit.
  const int limit = static_cast<int>(32768 * std::pow(10.0, -1.0 / 20));
  for (int interpolation : {XMP_INTERP_NEAREST, XMP_INTERP_LINEAR, XMP_INTERP_SPLINE}) {
    const Rendering rendering = render(song_file(), interpolation, -1, after_wrap_ms);
    int peak = 0;
    size_t on_rails = 0;
    for (int16_t v : rendering.samples) {
      peak = std::max(peak, std::abs(int{v}));
      on_rails += v == 32767 || v == -32768;
    }
    EXPECT_LT(peak, limit) << "interpolation " << interpolation;
    EXPECT_EQ(on_rails, 0u) << "interpolation " << interpolation;
    // A silent rendering would pass both peak checks, so the mix must also have some level.
    EXPECT_GT(rms_dbfs(rendering, 0, rendering.frames()), -40.0) << "interpolation " << interpolation;
  }
}

TEST(SongRender, NeverFallsSilentAfterTheIntroNorAcrossTheWrap) {
  const Rendering rendering = render(song_file(), XMP_INTERP_LINEAR, -1, after_wrap_ms);
  // Confirms that the tail after the wrap plays from the restart position, so the windows below
  // span the real loop point.
  ASSERT_EQ(rendering.wrap_position, song().restart);
  for (size_t first = intro_frames(); first + window_frames <= rendering.frames();
       first += window_frames / 2) {
    ASSERT_GT(rms_dbfs(rendering, first, window_frames), -45.0)
        << "silent at " << first * 1000 / render_rate << " ms";
  }
}

TEST(SongRender, EveryChannelIsAudibleOnItsOwnAndOnItsSide) {
  bool left = false, right = false;
  for (int channel = 0; channel < song().channels; ++channel) {
    const Rendering rendering = render(song_file(), XMP_INTERP_LINEAR, channel, 0);
    EXPECT_GT(loudest_window_dbfs(rendering), -40.0) << "channel " << channel;
    const int pan = channel_pan(channel);
    // Right level minus left in dB, so a negative value leans left. It is taken over the whole
    // rendering, not just the channel's first note.
    const double balance =
        rms_dbfs(rendering, 0, rendering.frames(), 1) - rms_dbfs(rendering, 0, rendering.frames(), 0);
    if (pan < 0x80) {
      EXPECT_LT(balance, -0.3) << "channel " << channel << " should lean left";
    } else if (pan > 0x80) {
      EXPECT_GT(balance, 0.3) << "channel " << channel << " should lean right";
    } else {
      EXPECT_NEAR(balance, 0.0, 0.3) << "channel " << channel << " should sit in the middle";
    }
    // Pannings from 0x60 to 0xA0 count as near the middle; at least one channel must lie beyond
    // each end.
    left = left || pan < 0x60;
    right = right || pan > 0xA0;
  }
  EXPECT_TRUE(left && right) << "the mix spreads across the stereo field";
}
