#pragma once
// Bringing the stand-in PC up, before the demo's entry point runs.

// Exit code when there is no display to show the graphics on.
constexpr int no_display_exit_code = 3;

// Starts the machine's clock on the calling (main) thread, checks that a display exists (else
// prints one line and exits with no_display_exit_code, changing nothing), makes standard
// output unbuffered, puts the terminal into key mode (non-canonical, no echo) and arranges
// that it is restored on every way out: normal end, exit() from anywhere, each signal that
// ends the process, before each stop (Ctrl-Z) and, where the display goes away, before that end.
void pc_boot();
