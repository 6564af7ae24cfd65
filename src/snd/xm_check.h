#pragma once
// The checks a module passes before the player gets it: an XM file that is shorter than its
// headers declare, or that has nothing to play, is damaged. The player itself does not notice
// a file cut inside its sample data, and plays a module without patterns or song in silence.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why the XM file `bytes` (it begins "Extended Module:") is damaged, as in "it ends inside
// pattern 7"; none when its header, patterns, instruments and samples are all there.
// Patterns are counted from 0 and instruments from 1, as a tracker shows them. Files before
// version 1.04 are laid out otherwise and only have their counts checked.
std::optional<std::string> xm_damage(const uint8_t* bytes, size_t size);
