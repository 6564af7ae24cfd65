#include "ending_signals.h"

#include <csignal>

#include "viewer/unfinished_files.h"

namespace {

constexpr int ending_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT,
                                  SIGBUS,  SIGFPE,    SIGUSR1, SIGSEGV, SIGUSR2,   SIGALRM,
                                  SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                                  SIGPWR,  SIGSYS};

// The signal stays blocked until this returns; it then ends the process with its default
// action (a fault raised by an instruction raises it again when the instruction re-runs).
void remove_outputs_and_end(int signal_number) {
  remove_unfinished_files();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void end_cleanly_on_signals() {
  struct sigaction action{};
  action.sa_handler = remove_outputs_and_end;
  sigemptyset(&action.sa_mask);
  for (int signal_number : ending_signals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : ending_signals) {
    struct sigaction found{};
    sigaction(signal_number, nullptr, &found);
    if (found.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}
