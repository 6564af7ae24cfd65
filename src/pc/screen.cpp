#include "pc/vga.h"

uint8_t screen[screen_size];
