#pragma once
// Writes an XmModule as a FastTracker 2 Extended Module (version 1.04, linear frequencies).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/xm_module.h"

// The packed cells of one pattern: each cell as a mask byte and the fields it names, or as
// five plain bytes when it uses all of them.
std::vector<uint8_t> pack_pattern(const XmPattern& pattern, int channels);

// The size of the file write_xm makes, from the header sizes, packed patterns and samples.
size_t xm_file_size(const XmModule& module);

// The whole file. Throws std::invalid_argument for a module the format cannot hold.
std::vector<uint8_t> write_xm(const XmModule& module);
