// The music player of the page's audio thread: libxmp over one module, started with the sound
// system's settings and looping for ever, as the native sound system plays it by default. It is
// built alone into a small wasm that the page's audio worklet instantiates; its calls are of C
// linkage, and each returns 0 or null for a module libxmp refuses. A seek goes on from the
// player itself when it is ahead, else from a player parked at a point below it, so that it
// renders little; the worklet builds the points a little after each block it plays.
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
// Parked players: point k is a player at the song's sample frame k x point_spacing (k >= 1),
// kept for the points the music has reached, point_limit at most.
constexpr int64_t point_spacing = int64_t{20} * settings.rate;
constexpr size_t point_limit = 24;
constexpr int32_t build_step = 2048;  // sample frames a build step renders at most

std::vector<uint8_t> module_bytes;
std::vector<int16_t> block;
std::vector<int16_t> dropped;
xmp_context player = nullptr;
int64_t position = 0;  // the song's sample frame `player` renders next
int64_t furthest = 0;  // the furthest the music has played
std::vector<xmp_context> points;  // null while missing
xmp_context building = nullptr;  // the point being rendered toward, from the start
int64_t building_at = 0;

void end_player(xmp_context& context) {
  if (!context) return;
  xmp_end_player(context);
  xmp_free_context(context);
  context = nullptr;
}

void end_all() {
  end_player(player);
  end_player(building);
  for (xmp_context& point : points) end_player(point);
  points.clear();
  furthest = 0;
}

// A player of the module at its first sample, or null when libxmp refuses it: libxmp's state
// cannot be copied, so every player loads the module anew.
xmp_context fresh_player() {
  xmp_context context = xmp_create_context();
  if (!context) return nullptr;
  if (xmp_load_module_from_memory(context, module_bytes.data(),
                                  static_cast<long>(module_bytes.size())) != 0 ||
      xmp_start_player(context, settings.rate, 0) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  return context;
}

// `frames` sample frames of `context` into `out`; libxmp gives the same samples however the
// stream is cut into calls.
void render_into(xmp_context context, std::vector<int16_t>& out, int32_t frames) {
  out.resize(static_cast<size_t>(frames) * channels);
  const int bytes = frames * channels * static_cast<int>(sizeof(int16_t));
  if (xmp_play_buffer(context, out.data(), bytes, 0) != 0) std::fill(out.begin(), out.end(), 0);
}

void render_and_drop(xmp_context context, int64_t frames) {
  for (; frames > 0; frames -= longest_block) {
    render_into(context, dropped, static_cast<int32_t>(std::min<int64_t>(frames, longest_block)));
  }
}

int16_t* render(int32_t frames) {
  if (!player || frames <= 0 || frames > longest_block) return nullptr;
  render_into(player, block, frames);
  position += frames;
  furthest = std::max(furthest, position);
  return block.data();
}

// The highest parked point at or below `frame` that lies beyond `from`, taken out; else null.
xmp_context take_point(int64_t frame, int64_t from, int64_t& at) {
  for (size_t k = std::min(static_cast<size_t>(frame / point_spacing) + 1, points.size()); k-- > 1;) {
    if (!points[k] || static_cast<int64_t>(k) * point_spacing <= from) continue;
    at = static_cast<int64_t>(k) * point_spacing;
    xmp_context point = points[k];
    points[k] = nullptr;
    return point;
  }
  return nullptr;
}

// The lowest point wanted and missing, or 0 for none.
size_t missing_point() {
  const size_t wanted = std::min(point_limit, static_cast<size_t>(furthest / point_spacing) + 1);
  for (size_t k = 1; k < wanted; ++k) {
    if (k >= points.size() || !points[k]) return k;
  }
  return 0;
}

}  // namespace

extern "C" {

int32_t player_rate() { return settings.rate; }

// Room for a module of `size` bytes, which the caller fills before player_open.
uint8_t* player_module_room(int32_t size) {
  if (size <= 0) return nullptr;
  end_all();
  module_bytes.assign(static_cast<size_t>(size), 0);
  return module_bytes.data();
}

// Starts the module at its first sample; 1, or 0 when libxmp refuses it.
int32_t player_open() {
  end_all();
  player = fresh_player();
  position = 0;
  return player ? 1 : 0;
}

// The next `frames` sample frames (1 to 65536), left and right interleaved; they stay valid
// until the next call.
int16_t* player_render(int32_t frames) { return render(frames); }

// Goes on from sample frame `frame` of the render from the start: from the player itself when
// the frame is ahead of it, else from the nearest parked point below it, else from a fresh
// player, what it renders up to the frame dropped. 1, or 0 without a module.
int32_t player_seek(double frame) {
  if (module_bytes.empty()) return 0;
  const auto target = static_cast<int64_t>(std::max(0.0, frame));
  const int64_t from = player && position <= target ? position : -1;
  int64_t at = 0;
  if (xmp_context point = take_point(target, from, at)) {
    end_player(player);
    player = point;
    position = at;
  } else if (from < 0) {
    end_player(player);
    player = fresh_player();
    position = 0;
    if (!player) return 0;
  }
  render_and_drop(player, target - position);
  position = target;
  return 1;
}

// One step, of build_step sample frames at most, toward the lowest point missing; the worklet
// takes one after each block it plays.
void player_build() {
  const size_t k = missing_point();
  if (k == 0 || module_bytes.empty()) return;
  const int64_t at = static_cast<int64_t>(k) * point_spacing;
  if (building && building_at > at) end_player(building);  // past a point taken since
  if (!building) {
    building = fresh_player();
    building_at = 0;
    if (!building) return;
  }
  const int32_t step = static_cast<int32_t>(std::min<int64_t>(build_step, at - building_at));
  render_into(building, dropped, step);
  building_at += step;
  if (building_at < at) return;
  if (points.size() <= k) points.resize(k + 1, nullptr);
  points[k] = building;
  building = nullptr;
}
}
