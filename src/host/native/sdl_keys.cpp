/*
 * Reduces an SDL key event to the key and two modifiers, Alt and Ctrl; Shift and the locks are not
 * passed on.
 */
#include "host/native/sdl_keys.h"

namespace {

// Goes by keycode, which follows the keyboard's layout, not by the key's position. Both Enter keys
// give the same result, but the keypad's digits are not listed and so come out as other, like the
// rest of the unlisted keys.
HostKey host_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return HostKey::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HostKey::enter;
    case SDLK_BACKSPACE: return HostKey::backspace;
    case SDLK_TAB: return HostKey::tab;
    case SDLK_F1: return HostKey::f1;
    case SDLK_F5: return HostKey::f5;
    case SDLK_F8: return HostKey::f8;
    case SDLK_F9: return HostKey::f9;
    case SDLK_F10: return HostKey::f10;
    case SDLK_F11: return HostKey::f11;
    case SDLK_F12: return HostKey::f12;
    case SDLK_PRINTSCREEN: return HostKey::print_screen;
    case SDLK_PAUSE: return HostKey::pause;
    case SDLK_p: return HostKey::p;
    case SDLK_SPACE: return HostKey::space;
    case SDLK_q: return HostKey::q;
    case SDLK_m: return HostKey::m;
    case SDLK_9: return HostKey::digit_9;
    case SDLK_0: return HostKey::digit_0;
    case SDLK_LEFT: return HostKey::left;
    case SDLK_RIGHT: return HostKey::right;
    case SDLK_UP: return HostKey::up;
    case SDLK_DOWN: return HostKey::down;
    case SDLK_PAGEUP: return HostKey::page_up;
    case SDLK_PAGEDOWN: return HostKey::page_down;
    case SDLK_HOME: return HostKey::home;
    case SDLK_PERIOD: return HostKey::period;
    case SDLK_COMMA: return HostKey::comma;
    default: return HostKey::other;
  }
}

}  // namespace

KeyPress key_press(const SDL_Keysym& key) {
  // Each mask holds the left and the right key's bit, so either one is enough: right Ctrl alone
  // leaves 0x80 of 0xC0, which is not zero.
  return {host_key(key.sym), (key.mod & KMOD_ALT) != 0, (key.mod & KMOD_CTRL) != 0};
}
