#pragma once
// What the X server has of a window, read back from the server itself (Xlib's names stay in
// the .cpp: they clash with the tests').
#include <SDL.h>

#include <cstdint>
#include <vector>

// The window's top left width x height pixels, 0xRRGGBB row by row; empty where the server
// gives none.
std::vector<uint32_t> pixels_at_the_server(SDL_Window* window, int width, int height);
