#include "pc/key_mapping.h"

int key_code(HostKey key) {
  switch (key) {
    case HostKey::escape: return 27;
    case HostKey::enter: return 13;
    case HostKey::backspace: return 8;
    case HostKey::tab: return 9;
    case HostKey::other: break;
  }
  return 0;
}

int text_key_code(char byte) { return byte >= ' ' && byte <= '~' ? byte : 0; }
