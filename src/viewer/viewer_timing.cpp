/*
 * Works out what shows by comparing the caller's time with a stored end or last motion; no timer
 * runs, so the caller must ask again for a note to vanish.
 */
#include "viewer/viewer_timing.h"

#include <utility>

void WindowTitle::note(std::string text, int64_t t, std::string detail) {
  note_ = std::move(text);
  detail_ = std::move(detail);
  note_end_ = t + viewer_note_ns;
}

std::string WindowTitle::at(int64_t t, bool paused) const {
  std::string title = "VANTRE DEMO";
  if (paused) title += " - paused";
  // Before the first note the end is INT64_MAX, so only the empty check keeps a bare " - " out.
  if (t < note_end_ && !note_.empty()) title += " - " + note_;
  return title;
}

std::vector<std::string> WindowTitle::on_screen(int64_t t, bool paused) const {
  std::vector<std::string> lines;
  if (paused) lines.push_back("paused");
  if (t < note_end_) {
    if (!note_.empty()) lines.push_back(note_);
    if (!detail_.empty()) lines.push_back(detail_);
  }
  return lines;
}

bool pointer_shown(bool fullscreen, int64_t last_motion, int64_t t) {
  return !fullscreen && t - last_motion < viewer_note_ns;
}
