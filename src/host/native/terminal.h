#pragma once
// The terminal behind standard input: its settings at start, and the key mode the console reads
// it in (non-canonical, no echo, Enter as 13). The terminal is only changed while the process
// is in its foreground: started in the background, the program leaves it alone until `fg`.

// Saves the terminal's settings, arranges that they come back on every way out (return from
// main, exit(), each signal that ends the process, and before each stop: Ctrl-Z) and enters key
// mode, now or when the process comes to the foreground. Does nothing when standard input is
// not a terminal.
void terminal_take();

void terminal_give_back();     // the saved settings, until terminal_key_mode
void terminal_key_mode();      // key mode again, after terminal_give_back
bool terminal_is_keyboard();   // standard input is a terminal
bool terminal_in_foreground();  // ... and this process may read it now (always for a non-terminal)
