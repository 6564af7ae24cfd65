/*
 * Maps keys and typed text bytes to console codes, 0 meaning none.
 */
#include "pc/key_mapping.h"

#include "pc/hardware.h"

int key_code(HostKey key) {
  switch (key) {
    case HostKey::escape: return esc_key;
    case HostKey::enter: return enter_key;
    case HostKey::backspace: return backspace_key;
    case HostKey::tab: return tab_key;
    case HostKey::other: break;
  }
  return 0;
}

// Bytes above 127 fail whether char is signed or not.
int text_key_code(char byte) { return byte >= ' ' && byte <= '~' ? byte : 0; }
