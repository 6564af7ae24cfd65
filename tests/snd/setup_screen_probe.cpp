// Runs the setup screen as the demo does, on the stand-in PC's console, and writes to the file
// named by the first argument what it gave: the result, the last error, the settings in force
// afterwards and whether the terminal's modes are the console's again. Its process id goes to
// the same name with ".pid" added, before the screen opens.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pc/machine.h"
#include "snd/config.h"
#include "snd/snd.h"

namespace {

bool same_modes(const termios& a, const termios& b) {
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: snd_setup_screen_probe RESULT-FILE\n");
    return 2;
  }
  pc_boot();
  if (FILE* pid = std::fopen((std::string(argv[1]) + ".pid").c_str(), "w")) {
    std::fprintf(pid, "%d\n", static_cast<int>(getpid()));
    std::fclose(pid);
  }
  termios before{}, after{};
  const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
  snd_startup();
  const int result = snd_setup_screen();
  const int error = snd_last_error();
  const SndConfig config = snd_config();
  const bool restored =
      !terminal || (tcgetattr(STDIN_FILENO, &after) == 0 && same_modes(before, after));
  snd_close();
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out,
               "result=%d error=%d restored=%d device=%d rate=%d mode=%s quality=%s buffer=%d\n",
               result, error, restored, config.device, config.rate, mode_name(config.mode),
               quality_name(config.quality), config.buffer_frames);
  return std::fclose(out) == 0 ? 0 : 1;
}
