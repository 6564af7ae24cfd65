#pragma once
// The window's life.

// Brings SDL video up on a display the viewer can see; when there is none, prints one line
// and exits with no_display_exit_code. Does nothing once video is up.
void display_require();
