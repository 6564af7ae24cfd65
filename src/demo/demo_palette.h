#pragma once
// The only palette the display shows: 256 x (red, green, blue), 8-bit levels, black at 0 to
// white at 255, brightness never falling from one entry to the next.
#include <array>
#include <cstdint>

extern const std::array<uint8_t, 768> demo_palette;
