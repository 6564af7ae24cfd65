#pragma once
// The console's queue of key codes, as the display feeds it with the window's keys.

void queue_key(int code);
