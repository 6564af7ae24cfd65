#pragma once
// The end of the program when its display goes away under it: the X server kills the window's
// connection or stops. Xlib then calls its I/O error handler and, if that returns, exit(),
// whose static destructors would call SDL on the dead connection and never end. The handler
// installed here ends the process itself, at once: one line, the steps registered before it
// (the sound system's close), the terminal put back, exit code lost_display_exit_code.

// Installs the handler, where SDL video runs on X11 (a no-op elsewhere).
void watch_for_lost_display();

// A step to take before the end when the display is lost (at most a few are kept).
void at_lost_display(void (*step)());
