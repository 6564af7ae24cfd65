#pragma once
// The files and folders being made and not yet in place, listed where a signal handler or
// exit() can remove them: a program that ends on a signal or a failure leaves no partial
// output behind.

// Lists `path` (a hidden file, or a hidden folder with everything in it). Returns its slot, or
// -1 when the list is full or the path too long (the output is then not removed on a signal).
int list_unfinished(const char* path, bool folder);
void unlist_unfinished(int slot);

// Removes every listed file, and every listed folder with the files in it. Async-signal-safe:
// a handler of an ending signal calls it before the process ends; exit() calls it too.
void remove_unfinished_files();
