#include "fx/plane_band.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "support/synthetic_picture.h"
#include "gfx/back_buffer.h"

namespace {

constexpr uint8_t untouched = 0xFF;  // (texel x brightness) >> 8 never reaches 255
constexpr int32_t map_rows = 175;    // what the demo's start-up requires at least

struct PlaneBand : testing::Test {
  std::vector<uint8_t> map = std::vector<uint8_t>(map_rows * 960);

  void SetUp() override {
    build_sine_table();
    std::memset(back_buffer, untouched, sizeof back_buffer);
  }
  void fill_map(uint8_t a, uint8_t b, uint8_t c) {
    for (size_t i = 0; i < map.size(); i += 3) map[i] = a, map[i + 1] = b, map[i + 2] = c;
  }
};

// Every entry of map row m has brightness m + 1 and the sky is all 255, so a drawn pixel shows
// the map row it read: (255 x (m + 1)) >> 8 = m.
TEST_F(PlaneBand, RowsDrawnAndMapRowsRead) {
  for (int32_t m = 0; m < map_rows; ++m)
    for (int32_t x = 0; x < 320; ++x) map[m * 960 + 3 * x + 2] = static_cast<uint8_t>(m + 1);
  const Picture sky(256, 256, [](int32_t, int32_t) { return 255; });

  const struct {
    int32_t t, phase_before, first_row;
    int32_t first_drawn, its_map_row;
  } cases[] = {
      {0, 0, 31, 32, 22},     // the run's first call starts a row down
      {0, 1, 31, 31, 21},     // the next one at the first row
      {768, 1, 31, 31, 5},    // s = -126: the shift is -16, not -15
      {768, 0, 31, 32, 6},
      {256, 1, 31, 31, 36},   // s = 126: +15, so row 169 reads map row 174
      {64, 1, 101, 101, 97},  // s = 48: +6
      {900, 0, 169, 170, 0},  // nothing drawn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " phase " << c.phase_before);
    frame_counter.store(c.t);
    interlace_phase = c.phase_before;
    std::memset(back_buffer, untouched, sizeof back_buffer);
    draw_plane_band(&sky.image, map.data(), c.first_row, 170);
    EXPECT_EQ(interlace_phase, 1 - c.phase_before);
    for (int32_t row = 0; row < 200; ++row) {
      const bool drawn = row >= c.first_drawn && row < 170 && (row - c.first_drawn) % 2 == 0;
      const int32_t expected = drawn ? c.its_map_row + row - c.first_drawn : untouched;
      for (int32_t x = 0; x < 320; ++x)
        ASSERT_EQ(back_buffer[row * 320 + x], expected) << "row " << row << " column " << x;
    }
  }
}

TEST_F(PlaneBand, CallsWithoutRowsStillFlipThePhase) {
  const Picture sky(256, 256, [](int32_t, int32_t) { return 255; });
  fill_map(0, 0, 255);
  // First rows for band_split 170, 169 and 168, the last with the phase becoming 1.
  const struct {
    int32_t first_row, phase_before;
  } calls[] = {{171, 0}, {171, 1}, {170, 0}, {170, 1}, {169, 0}};
  for (const auto& call : calls) {
    interlace_phase = call.phase_before;
    draw_plane_band(&sky.image, map.data(), call.first_row, 170);
    EXPECT_EQ(interlace_phase, 1 - call.phase_before);
  }
  for (uint8_t pixel : back_buffer) ASSERT_EQ(pixel, untouched);
}

// A sky that is 1 everywhere but at one texel, and a map of one entry everywhere: the drawn
// pixels show whether that texel was read, and how it was shaded.
TEST_F(PlaneBand, TextureOffsetsWrapAndShadingRoundsDown) {
  const struct {
    int32_t t;
    uint8_t a, b, c;
    int32_t column, row, texel, pixel;
  } cases[] = {
      {0, 7, 9, 255, 7, 9, 255, 254},
      {16, 10, 20, 128, 26, 22, 200, 100},
      {10, 250, 0, 255, 4, 1, 255, 254},     // column offsets wrap at 256
      {2047, 0, 255, 200, 255, 254, 77, 60},  // t >> 3 = 255, rows wrap too
      {5, 1, 1, 128, 6, 1, 255, 127},
      {5, 1, 1, 0, 6, 1, 255, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " entry " << +c.a << "," << +c.b);
    const Picture sky(256, 256, [&](int32_t x, int32_t y) {
      return x == c.column && y == c.row ? c.texel : 1;
    });
    fill_map(c.a, c.b, c.c);
    frame_counter.store(c.t);
    interlace_phase = 1;
    draw_plane_band(&sky.image, map.data(), 31, 170);
    for (int32_t row = 31; row < 170; row += 2)
      for (int32_t x = 0; x < 320; ++x) ASSERT_EQ(back_buffer[row * 320 + x], c.pixel);
  }
}

// A map whose every entry differs from its neighbours, on a sky whose every texel differs from
// its neighbours: each pixel shows that its own entry was read, with the offsets of the tick.
TEST_F(PlaneBand, EveryPixelReadsItsOwnEntry) {
  uint32_t seed = 12345;
  for (uint8_t& byte : map) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  const Picture sky(256, 256, [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 13 + 1); });
  for (const int32_t t : {0, 1, 7, 8, 255, 256, 1000, 2047, 2048, 100003, INT32_MAX}) {
    SCOPED_TRACE(testing::Message() << "t " << t);
    frame_counter.store(t);
    interlace_phase = 1;
    draw_plane_band(&sky.image, map.data(), 31, 170);
    const int32_t shift = sine_lookup(t) >> 3;
    for (int32_t row = 31; row < 170; row += 2) {
      const uint8_t* entry = map.data() + (row + shift - 10) * 960;
      for (int32_t x = 0; x < 320; ++x, entry += 3) {
        const auto column = static_cast<int32_t>((entry[0] + int64_t{t}) & 255);
        const auto texture_row = static_cast<int32_t>((entry[1] + int64_t{t >> 3}) & 255);
        const int32_t expected = (sky.pixels[static_cast<size_t>(texture_row * 256 + column)] * entry[2]) >> 8;
        ASSERT_EQ(back_buffer[row * 320 + x], expected) << "row " << row << " column " << x;
      }
    }
  }
}

// A thread of its own advancing frame_counter every 20 us or so for as long as it lives.
class Ticking {
 public:
  Ticking()
      : thread_([this] {
          while (!done_.load()) {
            frame_counter.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
          }
        }) {}
  ~Ticking() {
    done_.store(true);
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The counter advances while the band is drawn, as the timer advances it during a frame. Each
// pixel then shows a tick that the counter held during the call, and the ticks never go back
// in the order the pixels are drawn. The sky and the map make a pixel show its tick's low 7
// bits: entry (a, 0, 255) over texel 128 + ((a + t) & 127) is drawn as 127 + ((a + t) & 127),
// and a differs from column to column. Summing the steps from one pixel's tick to the next,
// each taken modulo 128, gives at most the advance during the call; a pixel of an older tick
// than the one before it adds a step of nearly 128.
TEST_F(PlaneBand, PixelsFollowACounterThatAdvancesDuringTheBand) {
  const Picture sky(256, 256, [](int32_t x, int32_t) { return static_cast<uint8_t>(128 + (x & 127)); });
  const auto column_offset = [](int32_t x) { return (x * 37) & 127; };
  fill_map(0, 0, 255);
  for (size_t i = 0; i < map.size(); i += 3) map[i] = static_cast<uint8_t>(column_offset(static_cast<int32_t>(i % 960 / 3)));
  frame_counter.store(0);
  const Ticking ticking;
  int32_t calls_with_a_tick = 0;
  for (int32_t call = 0; calls_with_a_tick < 50; ++call) {
    interlace_phase = 1;
    const int32_t before = frame_counter.load();
    draw_plane_band(&sky.image, map.data(), 31, 170);
    const int32_t after = frame_counter.load();
    if (after != before) ++calls_with_a_tick;

    int32_t steps = 0;
    int32_t shown = before & 127;
    for (int32_t row = 31; row < 170; row += 2) {
      for (int32_t x = 0; x < 320; ++x) {
        const int32_t pixel = back_buffer[row * 320 + x];
        ASSERT_GE(pixel, 127) << "call " << call << " row " << row << " column " << x;
        const int32_t tick = (pixel - 127 - column_offset(x)) & 127;
        steps += (tick - shown) & 127;
        shown = tick;
      }
    }
    ASSERT_LE(steps, after - before) << "call " << call;
  }
}

}  // namespace
