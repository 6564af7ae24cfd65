#pragma once
// The state remembered from one run to the next: written when the window closes.
#include <filesystem>

#include "viewer/settings.h"

// The file the state goes to (empty: nothing is remembered) and the settings this run started
// with, which give what the window does not hold.
void remember_state_in(const std::filesystem::path& file, const Settings& in_force);

// Writes the state from the window that closes; a failure is one line on standard error.
void remember_window_state();
