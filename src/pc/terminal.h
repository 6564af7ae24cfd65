#pragma once
// The terminal behind standard input: its settings at start, and the key mode the console reads
// it in (non-canonical, no echo, Enter as 13).

// Saves the terminal's settings, arranges that they come back on every way out (return from
// main, exit(), SIGINT, SIGTERM, SIGHUP, SIGQUIT) and enters key mode. Does nothing when
// standard input is not a terminal.
void terminal_take();

void terminal_give_back();     // the saved settings, until terminal_key_mode
void terminal_key_mode();      // key mode again, after terminal_give_back
bool terminal_is_keyboard();   // standard input is a terminal
