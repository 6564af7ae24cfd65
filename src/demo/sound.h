#pragma once
// The demo's use of the sound system: starting it and choosing a device, the music and the
// timer that drives the frame clock, and closing it all again.
#include <cstdint>

void setup_sound(int32_t argument_count);
void start_music(const char* file_name);
void stop_sound();
