// The frame of any tick, asked in any order, is the frame of a run that composes every tick from
// its first one, on the demo's own data: its frames keep pixels of frames long before them.
#include "demo/compose_tick.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/plane_band.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"

namespace {

using Frame = std::vector<uint8_t>;

TEST(ComposeTick, AnyTickInAnyOrderIsTheFrameOfTheRunFromTheStart) {
  build_sine_table();
  const ScenePictures pictures = load_show_data(DEMO_DATA);
  // Ahead within the first kept frame's reach, far ahead, back, the same again, just before and
  // after a kept frame, back to the start, and a tick whose frame keeps pixels 1000 ticks old.
  const std::vector<int32_t> asked = {5, 1436, 20000, 3, 1436, 1023, 1024, 1025, 0, 9217, 19999,
                                      4000, 2047};
  std::map<int32_t, Frame> run;
  for (int32_t tick : asked) run[tick];
  start_scene();
  for (int32_t t = 0; t <= run.rbegin()->first; ++t) {
    frame_counter.store(t);
    compose_frame(pictures);
    if (auto found = run.find(t); found != run.end())
      found->second.assign(back_buffer, back_buffer + sizeof back_buffer);
  }
  for (int32_t tick : asked) {
    std::memset(back_buffer, 0x5A, sizeof back_buffer);
    interlace_phase = 1 - interlace_phase;
    compose_frame_at(pictures, tick);
    EXPECT_EQ(frame_counter.load(), tick);
    EXPECT_TRUE(std::memcmp(back_buffer, run[tick].data(), sizeof back_buffer) == 0)
        << "the frame of tick " << tick << " is not the run's";
  }
  // Composing on from a frame given goes on as the run does.
  compose_frame_at(pictures, 1435);
  frame_counter.store(1436);
  compose_frame(pictures);
  EXPECT_TRUE(std::memcmp(back_buffer, run[1436].data(), sizeof back_buffer) == 0);
  // A frame is kept every 1024 ticks of the 20000 composed.
  EXPECT_EQ(kept_frames_bytes(), (20000 / 1024 + 1) * int64_t{64000});
}

}  // namespace
