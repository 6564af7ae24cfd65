#include "host/native/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

#include "viewer/unfinished_files.h"

namespace {

constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,    SIGUSR1,
    SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
    SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Raised by the processor on the instruction at fault: returning re-runs the instruction,
// which raises the signal again, now for the handling put back.
bool is_fault(int signal_number, const siginfo_t* info) {
  const bool fault_signal = signal_number == SIGSEGV || signal_number == SIGBUS ||
                            signal_number == SIGFPE || signal_number == SIGILL ||
                            signal_number == SIGTRAP || signal_number == SIGSYS;
  return fault_signal && info && info->si_code > 0;
}

void (*restore_hook)() = nullptr;
void (*resume_hook)() = nullptr;
std::atomic<void (*)()> end_request_hook{nullptr};

bool asks_to_end(int signal_number) {
  return signal_number == SIGHUP || signal_number == SIGINT || signal_number == SIGTERM;
}
std::atomic<uint32_t> resumes{0};
struct sigaction found[NSIG];  // each signal's handling before signals_install

void run(void (*hook)()) {
  const int saved_errno = errno;
  if (hook) hook();
  errno = saved_errno;
}

// Puts the terminal back and hands the signal to the handling found, which then ends the
// process (SA_NODEFER is off: the signal stays blocked until this returns).
void on_ending_signal(int signal_number, siginfo_t* info, void*) {
  run(restore_hook);
  if (asks_to_end(signal_number)) run(end_request_hook.load());
  remove_unfinished_files();  // a screenshot on its way
  sigaction(signal_number, &found[signal_number], nullptr);
  if (!is_fault(signal_number, info)) raise(signal_number);
}

void on_stop_signal(int signal_number) {
  run(restore_hook);
  // Stops with the default action, then carries on from here once continued.
  struct sigaction handler{};
  sigaction(signal_number, nullptr, &handler);
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the stop takes effect here
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(signal_number, &handler, nullptr);
}

void on_continue(int) {
  resumes.fetch_add(1);
  run(resume_hook);
}

// A handling with SIGTTOU blocked, so that the restorer may set the terminal from anywhere.
struct sigaction handling(void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  return action;
}

void install(int signal_number, const struct sigaction& action) {
  sigaction(signal_number, nullptr, &found[signal_number]);
  if (found[signal_number].sa_handler == SIG_IGN) return;  // the caller chose to ignore it
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void signals_install(void (*restorer)(), void (*resumer)()) {
  static bool installed = false;  // a second time would take its own handlers for the found
  if (installed) return;
  installed = true;
  restore_hook = restorer;
  resume_hook = resumer;

  struct sigaction ending = handling(nullptr, SA_SIGINFO);
  ending.sa_sigaction = on_ending_signal;
  for (int signal_number : ending_signals) sigaddset(&ending.sa_mask, signal_number);
  for (int signal_number : ending_signals) install(signal_number, ending);
  for (int signal_number : stop_signals) {
    install(signal_number, handling(on_stop_signal, SA_RESTART));
  }
  install(SIGCONT, handling(on_continue, SA_RESTART));
}

void signals_at_request_to_end(void (*step)()) { end_request_hook.store(step); }

uint32_t signals_resume_count() { return resumes.load(); }

std::span<const int> process_ending_signals() { return ending_signals; }
