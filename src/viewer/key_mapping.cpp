/*
 * Translates key presses, typed characters and mouse clicks into a key code, a viewer action or
 * neither. The functions keep no state, so the result depends on the arguments alone.
 */
#include "viewer/key_mapping.h"

#include "pc/hardware.h"

KeyMeaning key_meaning(const KeyPress& press) {
  using A = ViewerAction;
  // Without a default label, a compiler that checks enum switches can point out a HostKey that has
  // no case.
  switch (press.key) {
    case HostKey::escape: return {esc_key, A::none};
    case HostKey::enter: return press.alt ? KeyMeaning{0, A::toggle_fullscreen} : KeyMeaning{enter_key};
    case HostKey::backspace: return {backspace_key, A::none};
    case HostKey::tab: return {tab_key, A::none};
    case HostKey::f1: return {0, A::toggle_help};
    case HostKey::f5: return {0, press.ctrl ? A::screenshot : A::cycle_scaling};
    case HostKey::f8:
    case HostKey::m: return {0, A::toggle_mute};
    case HostKey::f9:
    case HostKey::digit_9: return {0, A::volume_down};
    case HostKey::f10:
    case HostKey::digit_0: return {0, A::volume_up};
    case HostKey::f11: return {0, A::toggle_fullscreen};
    case HostKey::f12:
    case HostKey::print_screen: return {0, A::screenshot};
    case HostKey::pause:
    case HostKey::space: return {0, A::toggle_pause};
    // Without Alt this gives neither key nor action; the character itself comes from text_meaning.
    case HostKey::p: return {0, press.alt ? A::toggle_pause : A::none};
    case HostKey::q: return {esc_key, A::none};
    case HostKey::left: return {0, A::seek_back};
    case HostKey::right: return {0, A::seek_ahead};
    case HostKey::down:
    case HostKey::page_down: return {0, A::seek_far_back};
    case HostKey::up:
    case HostKey::page_up: return {0, A::seek_far_ahead};
    case HostKey::home: return {0, A::seek_first_tick};
    case HostKey::period: return {0, A::step_ahead};
    case HostKey::comma: return {0, A::step_back};
    case HostKey::other: break;
  }
  return {};
}

KeyMeaning text_meaning(char byte) {
  if (byte == '?') return {0, ViewerAction::toggle_help};
  // Only printable ASCII passes. Bytes of a multi-byte UTF-8 character give 0 whether char is
  // signed (below ' ') or unsigned (above '~').
  return {byte >= ' ' && byte <= '~' ? byte : 0};
}

ViewerAction click_meaning(int clicks) {
  // Tests for exactly 2, so a count of 3 does not switch again.
  return clicks == 2 ? ViewerAction::toggle_fullscreen : ViewerAction::none;
}
