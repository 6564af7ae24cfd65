#pragma once
// Every key the viewer has, in the one list that the window's help panel, `vantre --help` and
// the browser page's help show, and that README's key table follows. Pure data.
#include <span>

struct KeyHelp {
  const char* keys;       // as README's key table names them
  const char* does;       // short enough for the help panel and an 80-column line
  const char* page_keys;  // the keys the browser page takes for it, or null where it has none
};

extern const std::span<const KeyHelp> key_help;
