#pragma once
#include <cstdint>

// 1024 entries, a full turn: entry i = trunc(127 * sin(single-precision angle of i)).
extern int32_t sine_table[1024];

void build_sine_table();
// The entry at index mod 1024, the residue taken in 0..1023 for negative indices too.
int32_t sine_lookup(int32_t index);
