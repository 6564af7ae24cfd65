#pragma once
// The demo's entry point and its sound set-up, frame clock and shutdown.
#include <cstdint>

constexpr int esc_key = 27;              // the console's code of the Esc key
constexpr uint8_t graphics_mode = 0x13;  // VGA 320 x 200, 256 colours
constexpr uint8_t text_mode = 0x03;      // 80 x 25 colour text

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
