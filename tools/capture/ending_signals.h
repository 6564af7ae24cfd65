#pragma once
// vantre-capture's signals: each signal that ends the process removes the unfinished outputs
// first, then ends it as that signal does. SIGPIPE is ignored, so that a reader of standard
// output or error that went away fails no finished file, and SIGXFSZ too, so that a file-size
// limit fails the write (an error with its message) instead of killing the program.
void end_cleanly_on_signals();
