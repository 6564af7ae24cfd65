// The frame of any tick, asked in any order, is the frame of a run that composes every tick from
// its first one, on the demo's own data: its frames keep pixels of frames long before them.
#include "demo/compose_tick.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/plane_band.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

using Frame = std::vector<uint8_t>;

class ComposeTick : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    build_sine_table();
    pictures = load_show_data(DEMO_DATA);
    start_scene();
    for (int32_t t = 0; t < run_ticks; ++t) {
      frame_counter.store(t);
      compose_frame(pictures);
      run.emplace_back(back_buffer, back_buffer + sizeof back_buffer);
    }
  }

  // Composes `tick` over a back_buffer and a phase that are not the run's.
  static void compose_over_junk(int32_t tick) {
    std::memset(back_buffer, 0x5A, sizeof back_buffer);
    interlace_phase = 1 - interlace_phase;
    compose_frame_at(pictures, tick);
  }

  // The reveal and one whole swing of the border after it.
  static constexpr int32_t run_ticks = 200 + 2048 + 100;
  static inline ScenePictures pictures;
  static inline std::vector<Frame> run;
};

TEST_F(ComposeTick, EveryTickOfTheRevealAndOfASwingOfTheBorderIsTheRunsFrame) {
  for (int32_t tick = 0; tick < run_ticks; ++tick) {
    compose_over_junk(tick);
    ASSERT_EQ(frame_counter.load(), tick);
    ASSERT_TRUE(std::memcmp(back_buffer, run[static_cast<size_t>(tick)].data(), sizeof back_buffer) == 0)
        << "the frame of tick " << tick << " is not the run's";
  }
}

TEST_F(ComposeTick, TicksAskedInAnyOrderAreTheRunsFrames) {
  // Ahead, back, the same again, the start, the reveal's last frame and the first after it, and
  // ticks whose frames keep the logo's pixels of hundreds of ticks before.
  const std::vector<int32_t> asked = {5, 1436, 3, 1436, 0, 199, 200, 1851, 2300, 1850, 2299};
  for (int32_t tick : asked) {
    compose_over_junk(tick);
    EXPECT_TRUE(std::memcmp(back_buffer, run[static_cast<size_t>(tick)].data(), sizeof back_buffer) == 0)
        << "the frame of tick " << tick << " is not the run's";
  }
}

TEST_F(ComposeTick, ComposingOnFromAFrameGivenGoesOnAsTheRunDoes) {
  for (int32_t tick : {1435, 1850, 2301}) {
    compose_over_junk(tick);
    frame_counter.store(tick + 1);
    compose_frame(pictures);
    EXPECT_TRUE(std::memcmp(back_buffer, run[static_cast<size_t>(tick + 1)].data(), sizeof back_buffer) == 0)
        << "the frame after tick " << tick;
  }
}

}  // namespace
