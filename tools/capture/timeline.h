#pragma once
// Exact time for the capture: the demo's frames at the VGA's rate, output frames at that rate or
// at 60 a second, and the music's 48 kHz samples, all on one integer clock so that nothing drifts.
#include <cstdint>

// One unit is 1/3,021,000 s: the VGA frame (359,200 / 25,175,000 s), the 60 fps frame and the
// millisecond are whole numbers of units, and a 48 kHz sample is 1007/16 units.
constexpr int64_t units_per_second = 3021000;
constexpr int64_t vga_frame_units = 43104;
constexpr int64_t fps60_frame_units = 50350;
constexpr int64_t units_per_millisecond = 3021;
constexpr int sample_rate = 48000;

// The sample in progress at time `units`: floor(units * 48000 / 3021000).
constexpr int64_t sample_at(int64_t units) { return units * 16 / 1007; }

// The demo frame on screen at time `units`: the tick of that moment.
constexpr int64_t demo_frame_at(int64_t units) { return units / vga_frame_units; }

// The output frames k whose start k * frame_units lies in [begin, end) units, end > begin.
struct Timeline {
  int64_t frame_units;  // length of one output frame
  int64_t first;        // first output frame, counted from time 0
  int64_t end;          // one past the last

  int64_t count() const { return end - first; }
  int64_t start_units(int64_t k) const { return k * frame_units; }
  // The demo frame output frame k shows: the one on screen at its start. At 60 fps this is
  // the pulldown floor(k * 25175 / 21552): 21552 output frames show 21552 of 25175 demo frames,
  // each once, and the other 3623 (about 10 a second) are composed but never shown.
  int64_t demo_frame(int64_t k) const { return demo_frame_at(start_units(k)); }
  // The music of output frame k is samples [sample_at(start(k)), sample_at(start(k + 1))).
  int64_t first_sample(int64_t k) const { return sample_at(start_units(k)); }
};

// The timeline of frames of `frame_units` over [begin, end) units.
Timeline make_timeline(int64_t begin, int64_t end, int64_t frame_units);
