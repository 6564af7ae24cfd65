#pragma once
// The sound system the demo calls. Every operation that can fail returns 0 on failure and
// leaves the cause in the last error; success is nonzero.
#include <cstdint>

struct SndModule;  // a loaded module, opaque to the caller
using SndCallback = void (*)();

int snd_startup();
int snd_detect();
int snd_setup_screen();
uint32_t snd_refresh_rate();  // milli-Hz, 0 when it cannot be measured
int snd_init();
SndModule* snd_load_module(const char* file_name);
int32_t snd_play_module(SndModule* module, int32_t loop);  // play handle 1..16, 0 on failure
int snd_set_timer_callbacks(uint32_t rate, int sync, SndCallback first, SndCallback second,
                            SndCallback third);
int snd_stop_module(int32_t play_handle);
int snd_free_module(SndModule* module);
int snd_close();
int snd_last_error();
const char* snd_error_text(int code);
