// The music player of the page's audio thread: libxmp over one module, started with the sound
// system's settings and looping for ever, as the native sound system plays it by default. It is
// built alone into a small wasm that the page's audio worklet instantiates; its calls are of C
// linkage, and each returns 0 or null for a module libxmp refuses.
#include <xmp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "snd/config.h"

namespace {

constexpr SndConfig settings;
static_assert(settings.mode == SndOutputMode::stereo_16bit && settings.quality == SndQuality::linear,
              "the worklet plays 16-bit stereo with linear interpolation");
constexpr int channels = 2;
constexpr int32_t longest_block = 1 << 16;  // sample frames rendered in one call at most

std::vector<uint8_t> module_bytes;
std::vector<int16_t> block;
xmp_context player = nullptr;

void end_player() {
  if (!player) return;
  xmp_end_player(player);
  xmp_free_context(player);
  player = nullptr;
}

// A fresh player of the module at its first sample: libxmp's state cannot be copied, so every
// restart loads the module again.
bool start_player() {
  end_player();
  player = xmp_create_context();
  if (!player) return false;
  if (xmp_load_module_from_memory(player, module_bytes.data(),
                                  static_cast<long>(module_bytes.size())) != 0 ||
      xmp_start_player(player, settings.rate, 0) != 0) {
    xmp_free_context(player);
    player = nullptr;
    return false;
  }
  xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  return true;
}

int16_t* render(int32_t frames) {
  if (!player || frames <= 0 || frames > longest_block) return nullptr;
  block.resize(static_cast<size_t>(frames) * channels);
  const int bytes = frames * channels * static_cast<int>(sizeof(int16_t));
  if (xmp_play_buffer(player, block.data(), bytes, 0) != 0) std::fill(block.begin(), block.end(), 0);
  return block.data();
}

}  // namespace

extern "C" {

int32_t player_rate() { return settings.rate; }

// Room for a module of `size` bytes, which the caller fills before player_open.
uint8_t* player_module_room(int32_t size) {
  if (size <= 0) return nullptr;
  end_player();
  module_bytes.assign(static_cast<size_t>(size), 0);
  return module_bytes.data();
}

// Starts the module at its first sample; 1, or 0 when libxmp refuses it.
int32_t player_open() { return start_player() ? 1 : 0; }

// The next `frames` sample frames (1 to 65536), left and right interleaved; they stay valid
// until the next call.
int16_t* player_render(int32_t frames) { return render(frames); }

// Goes on from sample frame `frame` of the render from the start: a fresh player, and what it
// renders up to there dropped. 1, or 0 without a module.
int32_t player_seek(double frame) {
  if (module_bytes.empty() || !start_player()) return 0;
  for (double left = std::max(0.0, frame); left > 0;) {
    const int32_t step = static_cast<int32_t>(std::min<double>(left, longest_block));
    render(step);
    left -= step;
  }
  return 1;
}
}
