#pragma once
// A key typed into the window: its press in SDL's event queue, as a keyboard puts it there.
#include <SDL.h>

inline void type_key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}
