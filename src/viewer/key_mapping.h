#pragma once
// What the window's keys mean, whichever host reports them: pure, no host calls. Keys that
// steer the viewing have no character code and never reach the demo's key queue.

// The keys the display tells apart; every other key is `other`.
enum class HostKey {
  other, escape, enter, backspace, tab, f1, f5, f8, f9, f10, f11, f12, print_screen, pause, p,
  space, q, m, digit_9, digit_0, left, right, up, down, page_up, page_down, home, period, comma
};

struct KeyPress {
  HostKey key = HostKey::other;
  bool alt = false;
  bool ctrl = false;
};

// What the viewer asks of the display.
enum class ViewerAction {
  none, toggle_fullscreen, cycle_scaling, screenshot, toggle_pause, toggle_mute, volume_down,
  volume_up, toggle_help, seek_back, seek_ahead, seek_far_back, seek_far_ahead,
  seek_first_tick, step_ahead, step_back
};

struct KeyMeaning {
  int code = 0;  // the DOS code for the demo's queue, 0 for none
  ViewerAction action = ViewerAction::none;
  bool operator==(const KeyMeaning&) const = default;
};

// Esc 27, Enter 13, Backspace 8, Tab 9; F1 the key help, Alt+Enter and F11 fullscreen, F5
// the next scaling mode, F12, Ctrl+F5 and Print a screenshot, Pause, Space and Alt+P pause, F8
// and m mute, F9 / F10 and 9 / 0 the volume down / up; q and Ctrl+Q end the show as Esc does.
// Left / Right seek 5 s back / ahead, Down / Up and PgDn / PgUp 60 s, Home to the first tick;
// `.` and `,` step a frame ahead / back (while paused). Other letters come as text
// (text_meaning), not here.
KeyMeaning key_meaning(const KeyPress& press);

// What one byte of the text a key typed means: '?' the key help, whatever the keyboard's
// layout puts it on; other printable ASCII is its own code; any other byte (control
// characters, the bytes of a non-ASCII letter) nothing.
KeyMeaning text_meaning(char byte);

// A click of the window's left button, the `clicks`-th in a row: a double click toggles
// fullscreen.
ViewerAction click_meaning(int clicks);
