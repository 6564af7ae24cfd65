#pragma once
// The window's life.

// Brings SDL video up on a display the viewer can see; when there is none, prints one line
// and exits with no_display_exit_code. Does nothing once video is up.
void display_require();

// Opens the graphics window as the mode set would, ahead of it, and shows it black: the window
// system's own first work on it (mapping it, the first touch of its pixels on both sides) is
// done then, and the mode set finds it open. Nothing where it cannot be opened: the mode set
// tries again and says why.
void ready_window();
