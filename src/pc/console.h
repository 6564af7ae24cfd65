#pragma once
// The DOS console: one queue of key codes fed by the terminal and by the graphics window.
// Esc is 27, Enter 13. When standard input is not a terminal its bytes are the keys; at its
// end no further key comes from it.

// DOS function 0Bh: is a key waiting?
bool console_key_waiting();

// DOS function 08h: waits for a key and returns its code, without echo.
int console_read_key();

// Hand the terminal to another user of it and take it back: console_suspend puts back the
// settings the terminal had before pc_boot (canonical input, echo), console_resume puts the
// key mode back (non-canonical, no echo). A full-screen text UI, such as the sound setup
// screen, runs between the two; keys already queued stay queued. Both do nothing when
// standard input is not a terminal.
void console_suspend();
void console_resume();
