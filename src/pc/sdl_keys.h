#pragma once
// SDL's key symbols as the machine's host-independent keys.
#include <SDL.h>

#include "pc/key_mapping.h"

HostKey host_key(SDL_Keycode key);
