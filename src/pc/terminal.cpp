#include "pc/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

constexpr int terminal_fd = STDIN_FILENO;
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios original;
volatile sig_atomic_t taken = 0;  // the settings are saved: every way out puts them back
bool in_key_mode = false;

// Also while the console is suspended: whoever had the terminal then (a curses screen) may
// have changed it.
void restore_original() {
  if (taken) tcsetattr(terminal_fd, TCSANOW, &original);
}

// Runs with the signal's default action back in place (SA_RESETHAND): puts the terminal back,
// then lets the signal end the process as it would have.
void restore_and_raise(int signal_number) {
  restore_original();
  raise(signal_number);
}

void restore_at_exit() { restore_original(); }

void install_restorers() {
  for (int signal_number : ending_signals) {
    struct sigaction current{};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // the caller chose to ignore it: keep that
    struct sigaction restorer{};
    restorer.sa_handler = restore_and_raise;
    restorer.sa_flags = SA_RESETHAND;
    sigemptyset(&restorer.sa_mask);
    sigaction(signal_number, &restorer, nullptr);
  }
  std::atexit(restore_at_exit);
}

}  // namespace

bool terminal_is_keyboard() {
  static const bool keyboard = isatty(terminal_fd);
  return keyboard;
}

void terminal_take() {
  if (taken || !terminal_is_keyboard() || tcgetattr(terminal_fd, &original) != 0) return;
  taken = 1;
  install_restorers();
  terminal_key_mode();
}

void terminal_key_mode() {
  if (!taken || in_key_mode) return;
  termios keys = original;
  keys.c_lflag &= ~(ICANON | ECHO);
  keys.c_iflag &= ~(ICRNL | INLCR | IGNCR);  // Enter reads as 13, as on DOS
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  tcsetattr(terminal_fd, TCSANOW, &keys);
  in_key_mode = true;
}

void terminal_give_back() {
  if (!in_key_mode) return;
  restore_original();
  in_key_mode = false;
}
