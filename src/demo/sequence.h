#pragma once
// The demo's entry point and its sound set-up, frame clock and shutdown.
#include <cstdint>

// Exit code when the viewer leaves before the show: cancelling the sound setup screen, or Esc
// at the refresh-rate prompt. Nothing failed, so it is success.
constexpr int viewer_left_exit_code = 0;

// The last line the show prints; the process's exit code is its length plus the line end.
constexpr char farewell_line[] =
    "Thanks for watching! Follow the makers on Mastodon: @vantre@social.example.net";

int demo_main(int argc, char** argv);

void setup_sound(int32_t argument_count);
void start_music(const char* file_name);
void stop_sound();
[[noreturn]] void sound_fatal();
[[noreturn]] void fatal_error(const char* message);
void count_frame();
void frame_idle();
void wait_frame();
