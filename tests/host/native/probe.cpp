// A small program over the stand-in PC for the console tests, run as a child process.
//   pc_probe keys N   reads N keys and prints their codes, then "waiting" or "none"
//   pc_probe hold     prints "ready", then reads keys until 'q' (returns 0) or 'x' (exit(5));
//                     's' suspends the console, 'r' resumes it, 'c' suspends it and hands the
//                     terminal to curses (cbreak, no echo); other keys print their codes
#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/console.h"
#include "pc/machine.h"

namespace {

int read_keys(int count) {
  for (int i = 0; i < count; ++i) std::printf("%d\n", console_read_key());
  std::printf(console_key_waiting() ? "waiting\n" : "none\n");
  return 0;
}

int hold() {
  std::printf("ready\n");
  for (;;) {
    const int key = console_read_key();
    if (key == 'q') return 0;
    if (key == 'x') std::exit(5);
    if (key == 's') {
      console_suspend();
      std::printf("suspended\n");
    } else if (key == 'c') {
      console_suspend();
      const bool started = newterm(nullptr, stdout, stdin) && cbreak() == OK && noecho() == OK;
      std::printf(started ? "curses\n" : "no curses\n");
    } else if (key == 'r') {
      console_resume();
      std::printf("resumed\n");
    } else {
      std::printf("%d\n", key);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  pc_boot();
  if (argc == 3 && std::strcmp(argv[1], "keys") == 0) return read_keys(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "hold") == 0) return hold();
  std::printf("usage: pc_probe keys N | hold\n");
  return 2;
}
