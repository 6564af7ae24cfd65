#include "host/native/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "host/native/signals.h"

namespace {

constexpr int terminal_fd = STDIN_FILENO;

termios original;
termios keys;
volatile sig_atomic_t taken = 0;        // `original` holds the settings found
volatile sig_atomic_t want_keys = 0;    // the console reads keys (between give-back and back)
volatile sig_atomic_t keys_set = 0;     // key mode is in force on the terminal

bool foreground() { return tcgetpgrp(terminal_fd) == getpgrp(); }

// Async-signal-safe: runs in signal handlers too. Puts the settings found back where this
// process changed them, or where it holds the foreground (a curses screen may have changed
// them while the console was given back).
void restore_original() {
  if (!taken || !(keys_set || foreground())) return;
  tcsetattr(terminal_fd, TCSANOW, &original);
  keys_set = 0;
}

// Async-signal-safe: after SIGCONT, and whenever the console wants keys.
void apply_key_mode() {
  if (!taken || !want_keys || keys_set || !foreground()) return;
  if (tcsetattr(terminal_fd, TCSANOW, &keys) == 0) keys_set = 1;
}

// After SIGCONT: whatever the terminal went through while the process was stopped, key mode
// is set again if the console wants it and the process is in the foreground.
void resume_key_mode() {
  keys_set = 0;
  apply_key_mode();
}

void restore_at_exit() { restore_original(); }

}  // namespace

bool terminal_is_keyboard() {
  static const bool keyboard = isatty(terminal_fd);
  return keyboard;
}

bool terminal_in_foreground() {
  if (!terminal_is_keyboard()) return true;
  apply_key_mode();  // back in the foreground after `fg`: the keys are read in key mode
  return foreground();
}

void terminal_take() {
  if (taken) return;
  signals_install(restore_original, resume_key_mode);
  if (!terminal_is_keyboard() || tcgetattr(terminal_fd, &original) != 0) return;
  keys = original;
  keys.c_lflag &= ~(ICANON | ECHO);
  keys.c_iflag &= ~(ICRNL | INLCR | IGNCR);  // Enter reads as 13, as on DOS
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  taken = 1;
  std::atexit(restore_at_exit);
  terminal_key_mode();
}

void terminal_key_mode() {
  want_keys = 1;
  apply_key_mode();
}

void terminal_give_back() {
  if (!want_keys) return;
  want_keys = 0;
  restore_original();
}
