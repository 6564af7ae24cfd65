#pragma once
// Palette, retrace and video-mode routines, written against the VGA ports, the video BIOS and
// the BIOS tick word. The show calls set_video_mode, set_palette and fade_out (and wait_retrace
// through it); the other three complete the set and nothing calls them, as in the original.
#include <cstdint>

void set_video_mode(uint8_t mode);
void set_palette_6bit(const uint8_t* palette);  // 768 bytes of 6-bit levels
void set_palette(const uint8_t* palette);       // 768 bytes of 8-bit levels
void rotate_palette(uint8_t* palette);          // 6-bit levels, in place
void wait_retrace();
void fade_out(const uint8_t* palette);          // 8-bit levels, read only
void wait_ticks(int32_t ticks);
