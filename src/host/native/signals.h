#pragma once
// The process's signals, so that the terminal comes back on every way out but SIGKILL.
// Each signal whose default action ends the process first runs the restorer, then ends the
// process with that signal's usual status (or goes on to the handler that was in place, a
// sanitizer's, say). Each stop signal (SIGTSTP, SIGTTIN, SIGTTOU) runs the restorer before the
// process stops; SIGCONT runs the resumer and counts the resumption. A signal ignored when the
// program started stays ignored. Both hooks must be async-signal-safe.
#include <cstdint>
#include <span>

void signals_install(void (*restorer)(), void (*resumer)());

// A step for SIGHUP, SIGINT and SIGTERM, the signals that ask the process to end, to take after
// the restorer and before the end. Async-signal-safe.
void signals_at_request_to_end(void (*step)());

// How often the process has been continued after a stop.
uint32_t signals_resume_count();

// The signals whose default action ends the process, less SIGKILL (the fault signals too).
std::span<const int> process_ending_signals();
