#pragma once
// The state remembered from one run to the next: written when the window closes, and on the
// way out when the show ends on SIGHUP, SIGINT or SIGTERM or loses its display.
#include <filesystem>

#include "viewer/settings.h"

// The file the state goes to (empty: nothing is remembered) and the settings this run started
// with, which give what the window does not hold.
void remember_state_in(const std::filesystem::path& file, const Settings& in_force);

// Makes the window's state as it is now the one an abrupt end writes; cheap when it has not
// changed. The machine's thread, at each refresh.
void keep_window_state_ready();

// Writes the state from the window that closes; a failure is one line on standard error.
void remember_window_state();
