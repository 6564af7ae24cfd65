#pragma once
// SDL's key events as the machine's host-independent key presses.
#include <SDL.h>

#include "viewer/key_mapping.h"

KeyPress key_press(const SDL_Keysym& key);
