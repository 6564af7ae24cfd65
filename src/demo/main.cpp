// The host's entry: bring the stand-in PC up, then run the demo's own entry point.
#include "demo/sequence.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  pc_boot();
  return demo_main(argc, argv);
}
