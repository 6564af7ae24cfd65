// vantre-render-music: renders a module through libxmp exactly as the demo's sound system
// plays it by default, the reference the page's own player is tested against: the first pass
// of the song, then the second, which repeats unchanged ever after. Writes a 16-bit stereo WAV of both passes and
// prints the loop's first and end sample frames.
#include <xmp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "snd/config.h"

namespace {

constexpr int usage_exit_code = 2;
constexpr int failure_exit_code = 1;
constexpr int channels = 2;
constexpr int longest_pass_seconds = 600;

struct Pass {
  std::vector<int16_t> samples;  // interleaved left, right
};

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool write_wav(const char* path, const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> bytes;
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  put_le(bytes, 36 + data_bytes, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put_le(bytes, 16, 4);
  put_le(bytes, 1, 2);  // PCM
  put_le(bytes, channels, 2);
  put_le(bytes, static_cast<uint32_t>(rate), 4);
  put_le(bytes, static_cast<uint32_t>(rate * channels * 2), 4);
  put_le(bytes, channels * 2, 2);
  put_le(bytes, 16, 2);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  put_le(bytes, data_bytes, 4);
  for (int16_t sample : samples) put_le(bytes, static_cast<uint16_t>(sample), 2);
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vantre-render-music MODULE OUT.wav\n");
    return usage_exit_code;
  }
  const SndConfig defaults;
  xmp_context player = xmp_create_context();
  if (xmp_load_module(player, argv[1]) != 0) {
    std::fprintf(stderr, "vantre-render-music: %s: not a module libxmp plays\n", argv[1]);
    return failure_exit_code;
  }
  // The sound system's default settings: 16-bit stereo at its mixing rate, linear
  // interpolation, everything else as xmp_start_player leaves it.
  if (xmp_start_player(player, defaults.rate, 0) != 0) return failure_exit_code;
  xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);

  // Frames are rendered one at a time so that each lands in the pass it belongs to; played
  // back to back they are the stream xmp_play_buffer gives.
  Pass passes[3];
  const size_t longest = size_t{longest_pass_seconds} * defaults.rate * channels;
  xmp_frame_info frame;
  for (;;) {
    if (xmp_play_frame(player) != 0) break;
    xmp_get_frame_info(player, &frame);
    if (frame.loop_count >= 3) break;
    Pass& pass = passes[frame.loop_count];
    const auto* buffer = static_cast<const int16_t*>(frame.buffer);
    pass.samples.insert(pass.samples.end(), buffer, buffer + frame.buffer_size / 2);
    if (pass.samples.size() > longest) {
      std::fprintf(stderr, "vantre-render-music: a pass longer than %d s\n", longest_pass_seconds);
      return failure_exit_code;
    }
  }
  xmp_end_player(player);
  xmp_free_context(player);
  // The loop holds only if every later pass sounds like the second.
  if (passes[1].samples != passes[2].samples) {
    std::fprintf(stderr, "vantre-render-music: the song's second and third passes differ\n");
    return failure_exit_code;
  }
  std::vector<int16_t> both = passes[0].samples;
  both.insert(both.end(), passes[1].samples.begin(), passes[1].samples.end());
  if (!write_wav(argv[2], both, defaults.rate)) {
    std::fprintf(stderr, "vantre-render-music: cannot write %s\n", argv[2]);
    return failure_exit_code;
  }
  std::printf("%zu %zu %d\n", passes[0].samples.size() / channels, both.size() / channels,
              defaults.rate);
  return 0;
}
