// The host's entry: read the command line, enter the data folder, bring the stand-in PC up,
// then run the demo's own entry point with the arguments that are not the launcher's.
#include "demo/sequence.h"
#include "launch/data_folder.h"
#include "launch/options.h"
#include "pc/display_options.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  LaunchOptions options = parse_options(argc, argv);
  enter_data_folder(options.data_folder);
  display_options() = options.display;
  pc_boot();
  return demo_main(static_cast<int>(options.demo_arguments.size()) - 1,
                   options.demo_arguments.data());
}
