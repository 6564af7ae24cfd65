#pragma once
// What the window's keys mean to the machine, whichever host reports them: pure, no host calls.

// The keys without text that the machine gives a code.
enum class HostKey { other, escape, enter, backspace, tab };

// The DOS code of a key that produces no text: Esc 27, Enter 13, Backspace 8, Tab 9; 0 for
// every other key.
int key_code(HostKey key);

// The code of one byte of the text a key typed: printable ASCII is its own code; any other
// byte (control characters, the bytes of a non-ASCII letter) has none, 0.
int text_key_code(char byte);
