#pragma once
// What changes for the viewer with time alone, on explicit machine times (ns): the short notes
// of the window title and the on-screen display, and the hiding of an idle mouse pointer.
// Pure, no host calls.
#include <cstdint>
#include <string>
#include <vector>

// How long a note stays in the title, and how long the pointer stays after it last moved.
constexpr int64_t viewer_note_ns = 2'000'000'000;

class WindowTitle {
 public:
  // Shows `text` in the title and on the screen from machine time t for viewer_note_ns; a
  // `detail` shows on the screen alone, on a line of its own under it.
  void note(std::string text, int64_t t, std::string detail = {});
  // The title at time t: "VANTRE DEMO", then " - paused" while paused, then " - " and the note
  // while it lasts.
  std::string at(int64_t t, bool paused) const;
  // The on-screen display's lines at time t: "paused" while paused, then the note and its
  // detail while they last.
  std::vector<std::string> on_screen(int64_t t, bool paused) const;
  // When the note ends (it is no longer shown from then on), or INT64_MAX with none showing.
  int64_t note_end() const { return note_end_; }

 private:
  std::string note_;
  std::string detail_;
  int64_t note_end_ = INT64_MAX;
};

// The pointer shows in a window until viewer_note_ns after it last moved, never in fullscreen.
bool pointer_shown(bool fullscreen, int64_t last_motion, int64_t t);
