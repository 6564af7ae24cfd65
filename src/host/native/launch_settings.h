#pragma once
// The viewer's settings for this run, read before the demo starts and handed to the window,
// the volume and the sound system. Linked with the program's entry, beside the sound system.
#include "launch/options.h"
#include "viewer/settings.h"

// The values the sound system takes for each of its settings, and its defaults.
SoundChoices sound_choices();

// Carries out --print-config and --list-audio-devices (printing, then exit 0); else reads the
// settings in force (the remembered state and the settings file unless --no-config, then the
// command line), printing one line on standard error for each bad line or unreadable file,
// and hands them on. A --config FILE that cannot be read ends the program with
// usage_exit_code.
void take_settings(const LaunchOptions& options);
