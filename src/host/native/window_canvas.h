#pragma once
// Where the surface presenter draws: a 32-bit 0xRRGGBB surface of the window's size that keeps
// what was drawn on it, and the window system given parts of it. SDL's window surface
// (sdl_window_canvas.cpp) or, under X11, a shared-memory image of our own (x11_canvas.cpp).
#include <SDL.h>

#include <memory>
#include <vector>

class WindowCanvas {
 public:
  WindowCanvas() = default;
  virtual ~WindowCanvas() = default;
  WindowCanvas(const WindowCanvas&) = delete;  // each owns the pixels it hands out
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  // The surface at the window's size now, free to be written (the window system has taken
  // what it was given of it); null where there is none. A surface at another address than
  // the last keeps nothing of what was drawn.
  virtual SDL_Surface* surface() = 0;
  // Whether the window system can copy rows of the window within it now, so that rows that
  // repeat the row above them need not be written: the window wholly seen, or composited.
  virtual bool copies_rows() { return false; }
  // These parts of the surface (each within it) to the window system, null: all of it; then,
  // only where copies_rows(), the rows of each of `copies` there made copies of the row just
  // above it (which the parts or copies before it gave).
  virtual void give(const std::vector<SDL_Rect>* parts, const std::vector<SDL_Rect>& copies) = 0;
  // The whole surface black, and all of it to the window system.
  virtual void give_black() {
    SDL_Surface* target = surface();
    if (!target) return;
    SDL_FillRect(target, nullptr, 0);
    give(nullptr, {});
  }
  // Returns once the window system has taken everything it was given.
  virtual void wait_until_taken() {}
};

// SDL's window surface, through a 32-bit copy where the window's is of another format; null
// where the window has no surface.
std::unique_ptr<WindowCanvas> sdl_window_canvas(SDL_Window* window);
// An X11 window's pixels in a MIT-SHM image of our own, on an X connection of our own; null
// where the window is no X11 window or the server cannot share memory with us (a remote
// display) or shows other pixels than 0xRRGGBB.
std::unique_ptr<WindowCanvas> x11_canvas(SDL_Window* window);
