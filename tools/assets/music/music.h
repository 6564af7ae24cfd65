#pragma once
// The demo's music: an XM module composed and written by the generator.
#include <cstdint>
#include <vector>

#include "music/xm_module.h"

XmModule compose_music();              // the song as records
std::vector<uint8_t> make_music_xm();  // "people2.xm": compose_music() as an XM file
