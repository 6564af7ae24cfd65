#pragma once
// The console's one queue of key codes. The hosts feed it: the display's keys through
// display_key, the terminal's, a pipe's or a page's through host_keys_take.

void queue_key(int code);
