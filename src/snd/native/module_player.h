#pragma once
// A libxmp player of a module as the output plays it, started from the module's bytes.
#include <xmp.h>

#include <cstdint>
#include <vector>

// How the module is played: xmp_start_player's rate and format, the interpolation, and
// xmp_play_buffer's loop count (0 for ever, 1 for one pass).
struct PlayerSettings {
  int rate;
  int format;
  int interpolation;
  int loops;
};

// The bytes of one sample frame in xmp_start_player's `format`.
int frame_bytes_of(int format);

// A started player of `module` at its first sample; null when libxmp refuses it.
xmp_context start_player(const std::vector<uint8_t>& module, const PlayerSettings& settings);

// Renders and drops `frames` sample frames of `player`.
void render_and_drop(xmp_context player, const PlayerSettings& settings, int64_t frames);
