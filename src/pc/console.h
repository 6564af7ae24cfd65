#pragma once
// The DOS console: one queue of key codes fed by the terminal and by the graphics window.
// Esc is 27, Enter 13. When standard input is not a terminal its bytes are the keys.

// DOS function 0Bh: is a key waiting?
bool console_key_waiting();

// DOS function 08h: waits for a key and returns its code, without echo.
int console_read_key();
