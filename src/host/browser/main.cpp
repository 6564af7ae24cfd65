// The page's entry: bring the stand-in PC up and run the demo's own entry point. The page has
// no command line and reads the data from the folder it starts in.
#include "demo/sequence.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  pc_boot();
  return demo_main(argc, argv);
}
