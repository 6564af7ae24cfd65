#include "pc/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

constexpr int terminal_fd = STDIN_FILENO;
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios original;
bool taken = false;
volatile sig_atomic_t in_key_mode = 0;

void restore_original() {
  if (in_key_mode) {
    tcsetattr(terminal_fd, TCSANOW, &original);
    in_key_mode = 0;
  }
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
  taken = true;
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
  in_key_mode = 1;  // before the change, so that a signal in between still restores
  tcsetattr(terminal_fd, TCSANOW, &keys);
}

void terminal_give_back() { restore_original(); }
