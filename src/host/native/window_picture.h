#pragma once
// The window's picture and its title.
#include <cstdint>

// Shows `screen` through the DAC at machine time t with the on-screen display over it, unless
// both are as shown already or the host's display has had its picture for this refresh.
void present_picture(int64_t t);

// The title and the pointer as they should be at machine time t.
void show_title_and_pointer(int64_t t);
