// vantre-capture: composes the demo's frames from its data exactly as the demo does and writes
// them as PNG files, as a video with the music, or the music alone (see --help).
#include "capture_options.h"
#include "capture_run.h"

int main(int argc, char** argv) { return run_capture(parse_capture_options(argc, argv)); }
