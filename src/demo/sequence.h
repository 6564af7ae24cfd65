#pragma once
// The demo's entry point and its sound set-up, frame clock and shutdown.
#include <cstdint>

int demo_main(int argc, char** argv);

void setup_sound(int32_t argument_count);
void start_music(const char* file_name);
void stop_sound();
[[noreturn]] void sound_fatal();
[[noreturn]] void fatal_error(const char* message);
void count_frame();
void frame_idle();
void wait_frame();
