#pragma once
// The DOS console: one queue of key codes (pc/key_queue.h), fed by the host's keyboard (a
// terminal, a pipe's bytes, a page's keys) and by the display's keys. Esc is 27, Enter 13.

// DOS function 0Bh: is a key waiting?
bool console_key_waiting();

// DOS function 08h: waits for a key and returns its code, without echo.
int console_read_key();

// Hand the terminal to another user of it and take it back: console_suspend puts back the
// settings the terminal had before pc_boot (canonical input, echo), console_resume puts the
// key mode back (non-canonical, no echo). A full-screen text UI, such as the sound setup
// screen, runs between the two; keys already queued stay queued. Both do nothing where the
// keys do not come from a terminal.
void console_suspend();
void console_resume();
