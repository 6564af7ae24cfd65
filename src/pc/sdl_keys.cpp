/*
 * Reduces SDL keycodes to HostKey, treating Return and keypad Enter alike and unlisted keys as
 * other.
 */
#include "pc/sdl_keys.h"

HostKey host_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return HostKey::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HostKey::enter;
    case SDLK_BACKSPACE: return HostKey::backspace;
    case SDLK_TAB: return HostKey::tab;
    default: return HostKey::other;
  }
}
