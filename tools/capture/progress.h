#pragma once
// The progress bar on standard error, drawn only when standard error is a terminal: frames
// done, speed as a multiple of real time, time left. Redrawn at most ten times a second. When
// standard error is no terminal, the same figures in one line once the outputs are done.
#include <chrono>
#include <cstdint>

class Progress {
 public:
  // `total` frames that stand for `seconds` of the show.
  Progress(int64_t total, double seconds);
  // Ends the bar's line.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void step();
  // The line of figures, when standard error is no terminal; the bar's last state otherwise.
  void finish();

  // Ends a bar's line still open on the terminal, so that a message printed next starts on a
  // line of its own.
  static void end_line();

 private:
  void draw();
  bool shown_;
  int64_t total_, done_ = 0;
  double seconds_;
  std::chrono::steady_clock::time_point start_, last_drawn_;
};
