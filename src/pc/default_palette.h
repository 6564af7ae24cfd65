#pragma once
// The video BIOS's default 256-colour palette, 6-bit levels, red, green, blue per entry.
#include <array>
#include <cstdint>

const std::array<uint8_t, 768>& default_palette();
