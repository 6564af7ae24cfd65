#pragma once
// The fatal ends: back to text mode, one line, exit code 255.

[[noreturn]] void sound_fatal();  // "MIDAS error: " and the sound system's last error
[[noreturn]] void fatal_error(const char* message);  // nothing calls it, as in the original

// The frame clock has not moved for 2 s: ends as sound_fatal does, with this text.
constexpr char frame_clock_stopped_text[] = "Timer stopped: no tick for 2 seconds";
[[noreturn]] void frame_clock_fatal();
