// The native host's start: a display the viewer can see, and the terminal in key mode.
#include "host/native/terminal.h"
#include "host/native/window.h"
#include "pc/host.h"

void host_boot() {
  display_require();  // before anything changes: without a display the program ends here
  terminal_take();
}
