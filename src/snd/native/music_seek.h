#pragma once
// Seeking the music: every play of a loaded module goes on from a given sample frame of its
// whole render from the start, exactly as if it had played there without a break.
#include <cstdint>

// Moves every play to sample frame `sample` (>= 0); false when none plays or a player could not
// be made. Main thread.
bool seek_playing_modules(int64_t sample);
