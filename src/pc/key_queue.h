#pragma once
// The console's one queue of key codes. The hosts feed it: the display's keys through
// display_key, the terminal's, a pipe's or a page's through host_keys_take. The console's
// DOS calls take from it.

void queue_key(int code);
bool key_queued();
// The oldest key; only when key_queued().
int take_queued_key();
