#include "pc/machine.h"

#include <cstdio>

#include "pc/host.h"

void pc_boot() {
  machine_time_ns();  // the machine, its raster clock and its tick count start now
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  host_boot();
}
