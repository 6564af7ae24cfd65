#include "snd/native/curses_session.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int escape_delay_ms = 50;  // how long a lone Esc waits to tell it from a key sequence

// The signals that end the process, then those ncurses takes over where nobody handles them:
// the handling of each is saved and restored, the first four get the give-back handler.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};
constexpr size_t ending_signal_count = 4;

// What the session found, for the signal handler: set before the handler is installed.
termios found_modes;
struct sigaction found_handling[std::size(handled_signals)];
char leave_screen[256];  // the terminal's sequences that end full-screen mode
size_t leave_screen_length = 0;

void append_capability(const char* name) {
  const char* value = tigetstr(name);
  if (!value || value == reinterpret_cast<char*>(-1) || std::strstr(value, "$<")) return;
  const size_t length = std::strlen(value);
  if (leave_screen_length + length > sizeof leave_screen) return;
  std::memcpy(leave_screen + leave_screen_length, value, length);
  leave_screen_length += length;
}

void restore_signal_handling() {
  for (size_t i = 0; i < std::size(handled_signals); ++i) {
    sigaction(handled_signals[i], &found_handling[i], nullptr);
  }
}

// Puts the terminal back as found and hands the signal on: it is delivered, to the handling
// found, as soon as this handler returns.
void give_back_and_reraise(int signal_number) {
  if (leave_screen_length) (void)!write(STDOUT_FILENO, leave_screen, leave_screen_length);
  tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
  for (size_t i = 0; i < std::size(handled_signals); ++i) {
    if (handled_signals[i] == signal_number) sigaction(signal_number, &found_handling[i], nullptr);
  }
  raise(signal_number);
}

void install_give_back() {
  struct sigaction give_back {};
  give_back.sa_handler = give_back_and_reraise;
  give_back.sa_flags = 0;
  sigemptyset(&give_back.sa_mask);
  for (size_t i = 0; i < ending_signal_count; ++i)
    sigaddset(&give_back.sa_mask, handled_signals[i]);
  for (size_t i = 0; i < ending_signal_count; ++i) {
    if (found_handling[i].sa_handler == SIG_IGN) continue;  // ignored stays ignored
    sigaction(handled_signals[i], &give_back, nullptr);
  }
}

}  // namespace

CursesSession::CursesSession() {
  for (size_t i = 0; i < std::size(handled_signals); ++i) {
    sigaction(handled_signals[i], nullptr, &found_handling[i]);
  }
  if (tcgetattr(STDIN_FILENO, &found_modes) != 0) return;
  std::fflush(stdout);
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) return;
  const char* cursor_motion = tigetstr("cup");
  if (!cursor_motion || cursor_motion == reinterpret_cast<char*>(-1)) {
    endwin();  // a terminal that cannot place text is no screen to draw on
    delscreen(screen_);
    screen_ = nullptr;
    return;
  }
  leave_screen_length = 0;
  for (const char* name : {"sgr0", "rmkx", "rmcup", "cnorm"}) append_capability(name);
  install_give_back();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(escape_delay_ms);
  curs_set(0);
}

CursesSession::~CursesSession() {
  if (screen_) {
    keypad(stdscr, FALSE);
    curs_set(1);
    endwin();
    delscreen(screen_);
    std::fflush(stdout);
  }
  restore_signal_handling();
}
