#pragma once
// The setup screen: a full-screen text UI on the terminal of standard input and output, on
// which the viewer chooses the device and the mixing settings.
#include <vector>

#include "snd/config.h"
#include "snd/native/devices.h"

enum class SetupResult { accepted, cancelled, no_terminal };

// Shows `config` (its device an index into `devices`) for editing. On `accepted` it holds the
// viewer's choice; otherwise it is unchanged. `no_terminal` when standard input or output is
// not a terminal or the terminal type cannot address the cursor. The terminal is left as found.
SetupResult run_setup_screen(const std::vector<SndDevice>& devices, SndConfig& config);
