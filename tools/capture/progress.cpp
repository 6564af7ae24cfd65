/*
 * Counts finished frames and, on a terminal, redraws one line in place through a leading carriage
 * return. step() counts each frame and draws once enough time has passed; the destructor draws a
 * bar that stopped short and ends its line. Where there is no terminal, finish() prints the
 * figures instead.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

Progress::Progress(int64_t total, double seconds)
    : shown_(isatty(STDERR_FILENO) == 1),
      total_(total),
      seconds_(seconds),
      start_(std::chrono::steady_clock::now()),
      last_drawn_(start_) {}

namespace {

// At file level because the static end_line() has no object to read it from.
bool line_open = false;  // a bar is drawn and its line not ended

}  // namespace

Progress::~Progress() {
  if (!shown_) return;
  if (done_ != total_) draw();
  end_line();
}

void Progress::end_line() {
  if (!line_open) return;
  std::fputc('\n', stderr);
  line_open = false;
}

void Progress::finish() {
  if (shown_) return;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(stderr, "vantre-capture: %lld frame%s (%.3f s of the show) in %.1f s, %.1fx real time\n",
               static_cast<long long>(done_), done_ == 1 ? "" : "s", seconds_, elapsed,
               elapsed > 0 ? seconds_ / elapsed : 0);
}

void Progress::step() {
  ++done_;
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last frame skips the 100 ms limit, so a finished run shows a full bar.
  if (now - last_drawn_ < std::chrono::milliseconds(100) && done_ != total_) return;
  last_drawn_ = now;
  draw();
}

void Progress::draw() {
  constexpr int width = 30;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double fraction = total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1;
  const double speed = elapsed > 0 ? fraction * seconds_ / elapsed : 0;
  // A quarter done after 10 s gives 10 / 0.25 - 10 = 30 s.
  const double left = fraction > 0 ? elapsed / fraction - elapsed : 0;
  const int filled = static_cast<int>(fraction * width);
  const std::string bar = std::string(static_cast<size_t>(filled), '#') +
                          std::string(static_cast<size_t>(width - filled), '-');
  // Rounded before the split, so 59.6 s shows as 1:00 and not 0:60.
  const int whole_left = static_cast<int>(left + 0.5);
  std::fprintf(stderr, "\r[%s] %lld/%lld frames  %.1fx real time  %d:%02d left ", bar.c_str(),
               static_cast<long long>(done_), static_cast<long long>(total_), speed,
               whole_left / 60, whole_left % 60);
  std::fflush(stderr);
  line_open = true;
}
