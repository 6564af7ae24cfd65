#pragma once
// The demo's music: an XM module composed and written by the generator.
#include <cstdint>
#include <vector>

std::vector<uint8_t> make_music_xm();  // "people2.xm"
