#pragma once
// One ncurses session on the terminal of standard input and output, which it leaves as it was
// found: its modes, its screen and the process's handling of signals. Keys are read raw, so
// the keys that would raise a signal (Ctrl-C, Ctrl-\) arrive as keys; the caller raises the
// signal once the session has ended. A signal from elsewhere that would end the process while
// the session is up first puts the terminal back, then goes to the handling found.
#include <curses.h>

class CursesSession {
 public:
  // Opens the session; is_open() is false when the terminal type is unknown or cannot place
  // the cursor.
  CursesSession();
  ~CursesSession();
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  bool is_open() const { return screen_ != nullptr; }

 private:
  SCREEN* screen_ = nullptr;
};
