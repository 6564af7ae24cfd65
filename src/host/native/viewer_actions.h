#pragma once
// What the viewer's keys ask of the window: fullscreen, scaling, screenshots, pause, volume,
// the key help.
#include <cstdint>

#include "viewer/key_mapping.h"

// Carries out `action` at machine time t; the title and the screen note what it did.
void carry_out(ViewerAction action, int64_t t);

// Notes in the title how each screenshot written since the last call went.
void report_screenshots(int64_t t);
// Waits for the screenshots still being written and reports them, as the window closes.
void finish_screenshots(int64_t t);
