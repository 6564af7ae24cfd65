// Seeking in a browser page: page.js asks for a seek with a key or with the address's #t= or
// #tick=, and the program carries it out where it takes the page's keys, as the native window
// does: the tick's frame on screen and in back_buffer, the counter one past it, the timer and
// the music there.
#include "host/browser/page_seek.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "demo/compose_tick.h"
#include "demo/show_data.h"
#include "fx/frame_counter.h"
#include "fx/plane_band.h"
#include "gfx/back_buffer.h"
#include "pc/screen.h"
#include "snd/browser/music_seek.h"
#include "viewer/seek_target.h"

namespace {

// What page.js asked for last and the program has not carried out.
struct SeekRequest {
  enum Kind { none, key, tick, milliseconds } kind = none;
  int32_t value = 0;
};

SeekRequest request;

EM_JS(void, page_note, (const char* text), { window.vantre.osd.note(UTF8ToString(text)); });

// The seek keys in the order page.js numbers them.
constexpr ViewerAction seek_keys[] = {ViewerAction::seek_back, ViewerAction::seek_ahead,
                                      ViewerAction::seek_far_back, ViewerAction::seek_far_ahead,
                                      ViewerAction::seek_first_tick};

std::optional<int64_t> requested_tick(int64_t rate) {
  const int64_t shown = std::max(frame_counter.load() - 1, 0);
  switch (request.kind) {
    case SeekRequest::key: return seek_target(seek_keys[request.value], shown, rate);
    case SeekRequest::tick: return request.value;
    case SeekRequest::milliseconds: return int64_t{request.value} * rate / 1'000'000;
    case SeekRequest::none: break;
  }
  return std::nullopt;
}

}  // namespace

extern "C" {

// A seek key, 0 to 4: 5 s back, ahead, 60 s back, ahead, the first tick. A key that comes
// while the show cannot seek is dropped.
EMSCRIPTEN_KEEPALIVE void vantre_seek_key(int32_t key) {
  if (key >= 0 && key < static_cast<int32_t>(std::size(seek_keys))) request = {SeekRequest::key, key};
}

// The address's place, kept until the show can seek: tick `tick` (>= 0) or the tick on screen
// `ms` milliseconds (>= 0) into the show.
EMSCRIPTEN_KEEPALIVE void vantre_seek_tick(int32_t tick) {
  if (tick >= 0) request = {SeekRequest::tick, tick};
}
EMSCRIPTEN_KEEPALIVE void vantre_seek_ms(int32_t ms) {
  if (ms >= 0) request = {SeekRequest::milliseconds, ms};
}
}

void take_page_seek() {
  if (request.kind == SeekRequest::none) return;
  const int64_t rate = snd_tick_rate();
  const std::optional<int64_t> target = rate > 0 ? requested_tick(rate) : std::nullopt;
  if (!target) {
    if (request.kind == SeekRequest::key) request = {};
    return;
  }
  request = {};
  const int32_t tick = static_cast<int32_t>(std::min<int64_t>(*target, INT32_MAX - 1));
  // The frame first, then the music and the timer from there: the page's one thread runs no
  // tick while it composes, and a seek far ahead composes many frames.
  std::array<uint8_t, sizeof back_buffer> before;
  std::memcpy(before.data(), back_buffer, sizeof back_buffer);
  const int32_t counter_before = frame_counter.load();
  const int32_t phase_before = interlace_phase;
  compose_frame_at(scene_pictures(), tick);
  if (!snd_seek(static_cast<uint64_t>(tick) + 1)) {  // no music playing: the show stays as it was
    std::memcpy(back_buffer, before.data(), sizeof back_buffer);
    frame_counter.store(counter_before);
    interlace_phase = phase_before;
    return;
  }
  std::memcpy(screen, back_buffer, sizeof back_buffer);
  frame_counter.store(tick + 1);
  page_note(seek_place(tick, rate).c_str());
}
