#pragma once
// The song, composed and written once per test run, and the means to play it through libxmp.
#include <xmp.h>

#include <cstdint>
#include <vector>

#include "music/xm_module.h"

const XmModule& song();
const std::vector<uint8_t>& song_file();

// A libxmp context that is released with its module.
class Xmp {
 public:
  Xmp() : context_(xmp_create_context()) {}
  ~Xmp() { xmp_free_context(context_); }
  Xmp(const Xmp&) = delete;
  Xmp& operator=(const Xmp&) = delete;
  xmp_context get() const { return context_; }
  // Loads `file`; 0 or libxmp's negative error code.
  int load(const std::vector<uint8_t>& file);
  const xmp_module& module() const;

 private:
  xmp_context context_;
};

constexpr int render_rate = 44100;

// 16-bit stereo at 44100 Hz, left and right interleaved.
struct Rendering {
  std::vector<int16_t> samples;
  size_t wrap_frame = 0;  // the first frame after the song wrapped to its restart position
  int wrap_position = -1;
  size_t frames() const { return samples.size() / 2; }
};

// Plays `file` with libxmp from the start to its first wrap and on for `after_wrap_ms`, with
// the given interpolation, every channel but `solo` muted (-1: none).
Rendering render(const std::vector<uint8_t>& file, int interpolation, int solo, int after_wrap_ms);

// The RMS level in dBFS of frames [first, first + count) of one side (0 left, 1 right, -1 both).
double rms_dbfs(const Rendering& rendering, size_t first, size_t count, int side = -1);

// The length of the order list in milliseconds, from the rows, speed and BPM of the module.
int64_t orders_ms(const XmModule& module, size_t first_order, size_t end_order);
