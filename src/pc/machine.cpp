#include "pc/machine.h"

#include <cstdio>

#include "pc/display.h"
#include "pc/machine_clock.h"
#include "pc/terminal.h"

void pc_boot() {
  machine_time_ns();  // the machine, its raster clock and its tick count start now
  display_require();  // before anything changes: without a display the program ends here
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  terminal_take();
}
