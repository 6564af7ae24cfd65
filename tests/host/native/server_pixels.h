#pragma once
// What the X server has of a window, read back from the server itself, and a change made to it
// by another client (Xlib's names stay in the .cpp: they clash with the tests').
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

// The window's top left width x height pixels, 0xRRGGBB row by row; empty where the server
// gives none.
std::vector<uint32_t> pixels_at_the_server(SDL_Window* window, int width, int height);

// Resizes the window from a connection of its own, as a window manager may, and returns once
// the server has sent SDL's connection the news. With `round_trip`, a round trip on SDL's
// connection then reads it into Xlib's queue, as a present's does, leaving the socket empty.
// False where the window is no X window.
bool resize_by_another_client(SDL_Window* window, int width, int height, bool round_trip);

// Paints one pixel of the window at the server, 0xRRGGBB, and returns once it is painted; false
// where the window is no X window.
bool paint_at_the_server(SDL_Window* window, int x, int y, uint32_t colour);

// A window of another client's over the part of `window` at x, y (in its own coordinates) of
// width x height pixels, on top and shown by the time this returns; gone with the handle. Null
// where the window is no X window.
std::shared_ptr<void> cover_window(SDL_Window* window, int x, int y, int width, int height);

// Has the X server keep each top-level window's pixels whole, off the screen too, as a
// compositing desktop does, so that a window larger than the screen reads back whole; until
// stop_compositing().
void composite_windows();
void stop_compositing();

// True once a window manager says on the root window that it runs (a connection of its own).
bool window_manager_runs();

// The root window's background made 0xRRGGBB and painted; false where there is no display.
bool paint_root_background(uint32_t colour);
