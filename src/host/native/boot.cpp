// The native host's start: the refresh-rate measurement under way, a display the viewer can
// see, and the terminal in key mode.
#include "host/native/terminal.h"
#include "host/native/window.h"
#include "pc/host.h"
#include "snd/refresh_ahead.h"

void host_boot() {
  // Its polling runs while the video system starts, the data loads and the audio device opens.
  // The first snd_refresh_rate takes it, past any sound setup screen and just before the
  // graphics mode is set: the window opens then, while the measurement finishes.
  refresh_measurement_ahead().begin(ready_window);
  display_require();  // before anything changes: without a display the program ends here
  terminal_take();
}
