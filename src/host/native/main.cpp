// The native host's entry: read the command line, enter the data folder, bring the stand-in PC
// up, then run the demo's own entry point with the arguments that are not the launcher's.
#include "demo/sequence.h"
#include "host/native/lost_display.h"
#include "launch/data_folder.h"
#include "launch/options.h"
#include "pc/machine.h"
#include "snd/snd.h"
#include "viewer/display_options.h"

int main(int argc, char** argv) {
  LaunchOptions options = parse_options(argc, argv);
  enter_data_folder(options.data_folder);
  display_options() = options.display;
  at_lost_display([] { snd_close(); });  // the music stops before a lost display's end
  pc_boot();
  return demo_main(static_cast<int>(options.demo_arguments.size()) - 1,
                   options.demo_arguments.data());
}
