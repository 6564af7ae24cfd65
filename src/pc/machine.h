#pragma once
// Bringing the stand-in PC up, before the demo's entry point runs.

// Starts the machine's clock on the calling (main) thread, makes standard output unbuffered,
// as a DOS console's is, and lets the host start (host_boot): the native host checks that a
// display exists (else prints one line and exits with no_display_exit_code, changing nothing),
// puts the terminal into key mode (non-canonical, no echo) and arranges that it is restored
// on every way out: normal end, exit() from anywhere, each signal that ends the process,
// before each stop (Ctrl-Z) and, where the display goes away, before that end.
void pc_boot();
