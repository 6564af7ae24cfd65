/*
 * Supplies the composed song, its file bytes and the libxmp playback that the music tests share.
 * The song is composed on first use and serialised from that same object, so module and file
 * agree; render then turns file bytes into samples that rms_dbfs measures.
 */
#include "song_fixture.h"

#include <cmath>
#include <stdexcept>

#include "music/music.h"
#include "music/xm_writer.h"

const XmModule& song() {
  static const XmModule module = compose_music();
  return module;
}

const std::vector<uint8_t>& song_file() {
  static const std::vector<uint8_t> file = write_xm(song());
  return file;
}

int Xmp::load(const std::vector<uint8_t>& file) {
  return xmp_load_module_from_memory(context_, file.data(), static_cast<long>(file.size()));
}

// Call only after a successful load. The reference points into data owned by the context, so it
// must not outlive this object.
const xmp_module& Xmp::module() const {
  xmp_module_info info;
  xmp_get_module_info(context_, &info);
  return *info.mod;
}

Rendering render(const std::vector<uint8_t>& file, int interpolation, int solo, int after_wrap_ms) {
  Xmp xmp;
  if (xmp.load(file) != 0 || xmp_start_player(xmp.get(), render_rate, 0) != 0) {
    throw std::runtime_error("libxmp cannot play the module");
  }
  // Interpolation and mutes apply to a running player, so they follow xmp_start_player.
  xmp_set_player(xmp.get(), XMP_PLAYER_INTERP, interpolation);
  if (solo >= 0) {
    for (int channel = 0; channel < xmp.module().chn; ++channel)
      xmp_channel_mute(xmp.get(), channel, channel != solo);
  }
  Rendering out;
  const size_t tail_frames = static_cast<size_t>(after_wrap_ms) * render_rate / 1000;
  xmp_frame_info info;
  while (out.wrap_position < 0 || out.frames() < out.wrap_frame + tail_frames) {
    if (xmp_play_frame(xmp.get()) != 0) throw std::runtime_error("libxmp stopped playing");
    xmp_get_frame_info(xmp.get(), &info);
    // Noted before this buffer is appended, so wrap_frame is the index of its first frame. Even
    // with after_wrap_ms at 0, this buffer is still kept.
    if (info.loop_count > 0 && out.wrap_position < 0) {
      out.wrap_position = info.pos;
      out.wrap_frame = out.frames();
    }
    const auto* buffer = static_cast<const int16_t*>(info.buffer);
    out.samples.insert(out.samples.end(), buffer, buffer + info.buffer_size / 2);
  }
  xmp_end_player(xmp.get());
  return out;
}

double rms_dbfs(const Rendering& rendering, size_t first, size_t count, int side) {
  double sum = 0;
  size_t n = 0;
  for (size_t frame = first; frame < first + count && frame < rendering.frames(); ++frame) {
    for (int s = 0; s < 2; ++s) {
      if (side >= 0 && s != side) continue;
      const double v = rendering.samples[frame * 2 + s] / 32768.0;
      sum += v * v;
      ++n;
    }
  }
  // The floor of -200 stands for an empty range or pure digital silence, where the logarithm has
  // no finite value.
  return n == 0 || sum == 0 ? -200.0 : 10 * std::log10(sum / static_cast<double>(n));
}

int64_t orders_ms(const XmModule& module, size_t first_order, size_t end_order) {
  int64_t rows = 0;
  for (size_t i = first_order; i < end_order; ++i) rows += module.patterns[module.orders[i]].rows;
  // A row lasts `speed` ticks of 2500 / BPM ms: 64 rows at speed 6 and BPM 125 take 7680 ms. Tempo
  // changes and pattern breaks made by effects are not counted.
  return rows * module.speed * 2500 / module.bpm;
}
