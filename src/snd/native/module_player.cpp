/*
 * Starts libxmp players from a module's bytes and moves them forward by rendering into a buffer
 * nobody hears. The settings given to both steps must agree, since the format decides how many
 * bytes make one frame. The caller owns the player it gets and frees it.
 */
#include "snd/native/module_player.h"

#include <algorithm>
#include <array>

namespace {

constexpr int64_t render_chunk_frames = 4096;

}  // namespace

int frame_bytes_of(int format) {
  // Neither flag set means 16-bit stereo, 2 * 2 = 4 bytes; both set means 8-bit mono, 1 byte.
  return ((format & XMP_FORMAT_8BIT) ? 1 : 2) * ((format & XMP_FORMAT_MONO) ? 1 : 2);
}

xmp_context start_player(const std::vector<uint8_t>& module, const PlayerSettings& settings) {
  xmp_context player = xmp_create_context();
  if (!player) return nullptr;
  if (xmp_load_module_from_memory(player, module.data(), static_cast<long>(module.size())) != 0 ||
      xmp_start_player(player, settings.rate, settings.format) != 0) {
    xmp_free_context(player);
    return nullptr;
  }
  // Set after the start, because libxmp accepts this setting only for a player that is running.
  xmp_set_player(player, XMP_PLAYER_INTERP, settings.interpolation);
  return player;
}

void render_and_drop(xmp_context player, const PlayerSettings& settings, int64_t frames) {
  // Four bytes is the largest frame, so 4096 * 4 = 16384 bytes hold a full chunk in every format.
  std::array<uint8_t, render_chunk_frames * 4> scratch;
  const int64_t frame_bytes = frame_bytes_of(settings.format);
  // 10000 frames go as 4096, 4096 and 1808; zero or fewer render nothing.
  while (frames > 0) {
    const int64_t part = std::min(frames, render_chunk_frames);
    // libxmp gives the same samples however the stream is cut into calls; a single pass
    // that has ended renders nothing more.
    if (xmp_play_buffer(player, scratch.data(), static_cast<int>(part * frame_bytes),
                        settings.loops) != 0) {
      return;
    }
    frames -= part;
  }
}
