#pragma once
// The two fatal ends: back to text mode, one line, exit code 255.

[[noreturn]] void sound_fatal();  // "MIDAS error: " and the sound system's last error
[[noreturn]] void fatal_error(const char* message);  // nothing calls it, as in the original
