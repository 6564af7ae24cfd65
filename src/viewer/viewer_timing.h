#pragma once
// What changes for the viewer with time alone, on explicit machine times (ns): the window
// title's short notes and the hiding of an idle mouse pointer. Pure, no host calls.
#include <cstdint>
#include <string>

// How long a note stays in the title, and how long the pointer stays after it last moved.
constexpr int64_t viewer_note_ns = 2'000'000'000;

class WindowTitle {
 public:
  // Shows `text` in the title from machine time t for viewer_note_ns.
  void note(std::string text, int64_t t);
  // The title at time t: "VANTRE DEMO", then " - paused" while paused, then " - " and the note
  // while it lasts.
  std::string at(int64_t t, bool paused) const;
  // When the note ends (it is no longer shown from then on), or INT64_MAX with none showing.
  int64_t note_end() const { return note_end_; }

 private:
  std::string note_;
  int64_t note_end_ = INT64_MAX;
};

// The pointer shows in a window until viewer_note_ns after it last moved, never in fullscreen.
bool pointer_shown(bool fullscreen, int64_t last_motion, int64_t t);
