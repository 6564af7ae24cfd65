#pragma once
// The video BIOS's default 256-colour palette, 6-bit levels, red, green, blue per entry.
#include <array>
#include <cstdint>

#include "pc/hardware.h"

const std::array<uint8_t, palette_bytes>& default_palette();
