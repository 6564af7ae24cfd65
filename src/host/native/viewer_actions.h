#pragma once
// What the viewer's keys ask of the window: fullscreen, scaling, screenshots, pause, volume,
// the key help.
#include <cstdint>

#include "viewer/key_mapping.h"

// Carries out `action` at machine time t; the title and the screen note what it did.
void carry_out(ViewerAction action, int64_t t);
