/*
 * Measures an XM module against the sizes it declares, without decoding any music. xm_damage
 * checks the fixed header and the counts, then hands one offset along: walk_patterns moves it past
 * the patterns, and walk_instruments goes on from there. Both walks prove with Reader::holds that
 * a stretch of bytes exists before they read sizes from it or step over it. The first failure ends
 * the check and returns its text.
 */
#include "snd/xm_check.h"

namespace {

// Offsets in the file header and in each pattern, instrument and sample header.
constexpr size_t version_at = 58;
// A size field of 276 here puts the first pattern at 60 + 276 = 336.
constexpr size_t header_size_at = 60;  // the header's size is counted from here
constexpr size_t song_length_at = 64;
constexpr size_t channels_at = 68;
constexpr size_t patterns_at = 70;
constexpr size_t instruments_at = 72;
constexpr size_t counts_end = 80;  // past the flags, speed and BPM
constexpr uint16_t walked_version = 0x0104;
constexpr size_t pattern_packed_size_at = 7;
constexpr size_t pattern_fields_end = 9;
constexpr size_t instrument_sample_count_at = 27;
constexpr size_t sample_header_size_at = 29;
constexpr size_t instrument_fields_end = 33;
constexpr size_t sample_header_least = 40;
constexpr size_t sample_type_reserved_at = 17;
constexpr uint8_t adpcm_mark = 0xAD;  // 4-bit ADPCM: a 16-byte table, then two samples a byte
constexpr size_t adpcm_table = 16;

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  // Subtracts instead of adding, so a huge length from the file cannot wrap round; `at` is tested
  // first to keep size_ - at from going below zero. With 100 bytes, at 90, a length of 10 passes
  // and 11 fails.
  bool holds(size_t at, size_t length) const { return at <= size_ && length <= size_ - at; }
  // Little-endian, at most 4 bytes. It checks no bounds, so holds must have passed for the same
  // stretch.
  uint32_t le(size_t at, int length) const {
    uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
      value |= uint32_t{bytes_[at + static_cast<size_t>(i)]} << (8 * i);
    }
    return value;
  }
  uint8_t byte(size_t at) const { return bytes_[at]; }

 private:
  const uint8_t* bytes_;
  size_t size_;
};

std::string ends_inside(const std::string& part) { return "it ends inside " + part; }

// Walks the patterns from `at`; the offset past the last, or the pattern the file ends in.
std::optional<std::string> walk_patterns(const Reader& file, size_t& at, uint32_t count) {
  for (uint32_t pattern = 0; pattern < count; ++pattern) {
    const std::string name = "pattern " + std::to_string(pattern);
    if (!file.holds(at, pattern_fields_end)) return ends_inside(name);
    const size_t header = file.le(at, 4);
    const size_t packed = file.le(at + pattern_packed_size_at, 2);
    // The order matters: at + header is formed only once the header is known to lie inside the
    // file.
    if (!file.holds(at, header) || !file.holds(at + header, packed)) return ends_inside(name);
    at += header + packed;
  }
  return std::nullopt;
}

std::optional<std::string> walk_instruments(const Reader& file, size_t at, uint32_t count) {
  for (uint32_t instrument = 1; instrument <= count; ++instrument) {
    const std::string name = "instrument " + std::to_string(instrument);
    // Only 29 bytes are asked for at first, since an instrument without samples may end before the
    // sample header size at 29.
    if (!file.holds(at, instrument_sample_count_at + 2)) return ends_inside(name);
    const size_t header = file.le(at, 4);
    const uint32_t samples = file.le(at + instrument_sample_count_at, 2);
    if (samples > 0 && !file.holds(at, instrument_fields_end)) return ends_inside(name);
    if (!file.holds(at, header)) return ends_inside(name);
    if (samples == 0) {
      at += header;
      continue;
    }
    size_t sample_header = file.le(at + sample_header_size_at, 4);
    // The minimum keeps the length and the byte at 17 inside the stretch that holds checks below.
    if (sample_header < sample_header_least) sample_header = sample_header_least;
    at += header;
    // An instrument's sample headers all come before its sample data, so the lengths are summed
    // here and checked once after the loop.
    size_t data = 0;
    for (uint32_t sample = 0; sample < samples; ++sample) {
      if (!file.holds(at, sample_header)) return ends_inside(name);
      const size_t length = file.le(at, 4);
      // For packed samples the length counts samples, not bytes: 101 take 16 + 51 = 67 bytes.
      data += file.byte(at + sample_type_reserved_at) == adpcm_mark
                  ? adpcm_table + (length + 1) / 2
                  : length;
      at += sample_header;
    }
    if (!file.holds(at, data)) return ends_inside("the samples of " + name);
    at += data;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> xm_damage(const uint8_t* bytes, size_t size) {
  const Reader file(bytes, size);
  if (!file.holds(0, counts_end)) return ends_inside("its header");
  const size_t header_end = header_size_at + file.le(header_size_at, 4);
  // A size field below 20 would end the header before the counts read below: 19 gives 79, short of
  // 80.
  if (header_end < counts_end || !file.holds(0, header_end)) return ends_inside("its header");
  if (file.le(song_length_at, 2) == 0) return "its song is empty";
  if (file.le(channels_at, 2) == 0) return "it has no channels";
  const uint32_t patterns = file.le(patterns_at, 2);
  const uint32_t instruments = file.le(instruments_at, 2);
  if (patterns == 0) return "it has no patterns";
  if (instruments == 0) return "it has no instruments";
  // Placed after the count checks, which serve each version, and before the walks, which rely on
  // this version's layout.
  if (file.le(version_at, 2) != walked_version) return std::nullopt;
  size_t at = header_end;
  if (auto damage = walk_patterns(file, at, patterns)) return damage;
  return walk_instruments(file, at, instruments);
}
