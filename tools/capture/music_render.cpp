/*
 * Plays a module into the caller's buffer, with position_ as the one clock that decides where
 * music ends and silence begins. skip() goes through render(), so player and clock advance
 * together.
 */
#include "music_render.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "timeline.h"

std::unique_ptr<MusicRender> MusicRender::open(const std::string& path, std::string* error) {
  xmp_context player = xmp_create_context();
  if (!player) {
    *error = "out of memory";
    return nullptr;
  }
  // The writer-side object owns the context from here, so the early returns below free it.
  std::unique_ptr<MusicRender> music(new MusicRender(player));
  const int loaded = xmp_load_module(player, path.c_str());
  if (loaded != 0) {
    *error = loaded == -XMP_ERROR_SYSTEM ? "cannot read the file" : "not a module libxmp plays";
    return nullptr;
  }
  if (xmp_start_player(player, sample_rate, 0) != 0) {
    *error = "libxmp cannot start playing it";
    return nullptr;
  }
  xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  return music;
}

MusicRender::~MusicRender() { xmp_free_context(player_); }

void MusicRender::render(int16_t* out, int64_t count) {
  // With stop_at_ 1000, position_ 900 and count 256, 100 samples are played and 156 zeroed; past
  // the stop the negative difference becomes 0.
  const int64_t playing = std::clamp<int64_t>(stop_at_ - position_, 0, count);
  // Loop count 0: the module goes on from its restart position for ever.
  if (playing > 0) xmp_play_buffer(player_, out, static_cast<int>(playing * 4), 0);
  std::memset(out + playing * 2, 0, static_cast<size_t>(count - playing) * 4);
  position_ += count;
}

void MusicRender::skip(int64_t count) {
  std::vector<int16_t> scratch(2 * 4096);
  while (count > 0) {
    const int64_t part = std::min<int64_t>(count, 4096);
    render(scratch.data(), part);
    count -= part;
  }
}
