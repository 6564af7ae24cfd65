// A browser page is always there to show the picture and to take the keys.
#include "pc/host.h"

void host_boot() {}
