// The native host's entry: read the command line and the settings, enter the data folder,
// bring the stand-in PC up, then run the demo's own entry point with the arguments that are
// not the launcher's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "demo/sequence.h"
#include "host/native/lost_display.h"
#include "host/native/launch_settings.h"
#include "launch/data_folder.h"
#include "launch/options.h"
#include "pc/exit_codes.h"
#include "pc/machine.h"
#include "snd/snd.h"

namespace {

// Holds each closed standard stream with /dev/null, so that no file the program opens takes
// its number and gets what was meant for the stream. True when standard output was closed.
bool hold_closed_streams() {
  bool output_closed = false;
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    output_closed = output_closed || stream == STDOUT_FILENO;
    open("/dev/null", O_RDWR);  // the lowest free number: this stream's
  }
  return output_closed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool output_closed = hold_closed_streams();
  LaunchOptions options = parse_options(argc, argv);
  take_settings(options);
  enter_data_folder(options.data_folder);
  at_lost_display([] { snd_close(); });  // the music stops before a lost display's end
  pc_boot();
  const int code = demo_main(static_cast<int>(options.demo_arguments.size()) - 1,
                             options.demo_arguments.data());
  // The demo's last act is printing the farewell line, and it returns what printf returned:
  // a line that standard output did not take (closed, full) is a failure, told on standard
  // error; so is any earlier line it did not take.
  const int reason = code < 0 ? errno : 0;
  if (output_closed || std::ferror(stdout)) {
    std::fprintf(stderr, "vantre: standard output did not take what the program printed: %s\n",
                 output_closed ? "it is closed" : reason ? std::strerror(reason) : "a write failed");
    return data_error_exit_code;
  }
  return code;
}
