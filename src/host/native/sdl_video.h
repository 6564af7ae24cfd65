#pragma once
// Starting SDL's video subsystem on a display the viewer can see.

// True when SDL video is up (now or already). With SDL_VIDEODRIVER set, that driver is used
// as given; without it, SDL's drivers are tried in SDL's order, less those that draw nowhere
// (offscreen, dummy, evdev), which SDL 2.26 would otherwise fall back to when it finds no display.
bool sdl_video_start();

// True for a video driver that shows nothing to anyone: offscreen, dummy, evdev.
bool draws_nowhere(const char* driver);
