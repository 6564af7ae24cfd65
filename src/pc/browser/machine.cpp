// Bringing the stand-in PC up in a browser page: the page is its display and its keyboard.
#include "pc/machine.h"

#include <cstdio>

#include "pc/machine_clock.h"

void pc_boot() {
  machine_time_ns();  // the machine, its raster clock and its tick count start now
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}
