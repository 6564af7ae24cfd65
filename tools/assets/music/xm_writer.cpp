/*
 * Serialises a module record into the bytes of an XM file. write_xm first has check refuse what
 * the format or the later indexing could not take, then writes the file header, the patterns and
 * the instruments in that order, each instrument followed by its one sample. Bytes appends
 * little-endian fields to a vector it does not own. The header size constants must match the bytes
 * actually written, as xm_file_size adds them up and readers step by them.
 */
#include "music/xm_writer.h"

#include <stdexcept>
#include <string>

namespace {

constexpr size_t file_header_size = 336;  // 60 bytes of identification + 276 counted
constexpr size_t pattern_header_size = 9;
constexpr size_t instrument_header_size = 263;
constexpr size_t sample_header_size = 40;
constexpr int envelope_points = 12;

class Bytes {
 public:
  // The vector must outlive this object, which keeps only a reference.
  explicit Bytes(std::vector<uint8_t>& out) : out_(out) {}
  void u8(unsigned value) { out_.push_back(static_cast<uint8_t>(value)); }
  void u16(unsigned value) {
    u8(value & 0xFF);
    u8(value >> 8 & 0xFF);
  }
  void u32(uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  }
  // A fixed-size text field, cut or padded with zeros.
  void text(const std::string& value, size_t size) {
    for (size_t i = 0; i < size; ++i) u8(i < value.size() ? static_cast<uint8_t>(value[i]) : 0);
  }
  void zeros(size_t count) { out_.insert(out_.end(), count, 0); }
  void append(const std::vector<uint8_t>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

 private:
  std::vector<uint8_t>& out_;
};

void require(bool condition, const char* what) {
  if (!condition) throw std::invalid_argument(std::string("XM module: ") + what);
}

void check(const XmModule& module) {
  require(module.channels >= 1 && module.channels <= 32, "channels must be 1..32");
  require(module.speed >= 1 && module.speed <= 31, "speed must be 1..31");
  require(module.bpm >= 32 && module.bpm <= 255, "BPM must be 32..255");
  require(!module.orders.empty() && module.orders.size() <= 256, "song length must be 1..256");
  require(module.restart >= 0 && module.restart < static_cast<int>(module.orders.size()),
          "restart position must lie inside the song");
  require(!module.patterns.empty() && module.patterns.size() <= 256, "patterns must be 1..256");
  require(module.instruments.size() <= 128, "at most 128 instruments");
  for (uint8_t order : module.orders) require(order < module.patterns.size(), "order names no pattern");
  for (const XmPattern& pattern : module.patterns) {
    require(pattern.rows >= 1 && pattern.rows <= 256, "pattern rows must be 1..256");
    // pack_pattern indexes the cells without a check of its own, so the count must be exact. Rows
    // are bounded just above, which keeps the product small.
    require(pattern.cells.size() == static_cast<size_t>(pattern.rows * module.channels),
            "pattern cells must be rows x channels");
    for (const XmCell& cell : pattern.cells) {
      require(cell.note <= xm_key_off, "note out of range");
      // Instruments count from 1 and 0 means none, so the size itself is a valid number.
      require(cell.instrument <= module.instruments.size(), "cell names no instrument");
    }
  }
  for (const XmInstrument& instrument : module.instruments) {
    const XmSample& sample = instrument.sample;
    const XmEnvelope& envelope = instrument.volume_envelope;
    require(envelope.points.size() <= envelope_points, "at most 12 envelope points");
    // The cast keeps the comparison signed: as an unsigned number the -1 for no sustain would be
    // huge and fail.
    require(envelope.sustain < static_cast<int>(envelope.points.size()), "sustain names no envelope point");
    require(sample.volume <= 64, "sample volume must be 0..64");
    require(!sample.looped ||
                (sample.loop_length > 0 && sample.loop_start + sample.loop_length <= sample.frames.size()),
            "sample loop must lie inside the sample");
  }
}

void write_envelope(Bytes& out, const XmEnvelope& envelope) {
  // All 12 slots are written, 48 bytes, whatever the number of points, to keep the instrument
  // header at its fixed size.
  for (int i = 0; i < envelope_points; ++i) {
    const bool used = i < static_cast<int>(envelope.points.size());
    out.u16(used ? envelope.points[i].tick : 0);
    out.u16(used ? envelope.points[i].value : 0);
  }
}

void write_instrument(Bytes& out, const XmInstrument& instrument) {
  const XmSample& sample = instrument.sample;
  const XmEnvelope& volume = instrument.volume_envelope;
  out.u32(instrument_header_size);
  out.text(instrument.name, 22);
  out.u8(0);   // type
  out.u16(1);  // samples
  out.u32(sample_header_size);
  out.zeros(96);  // every key plays sample 0
  write_envelope(out, volume);
  write_envelope(out, XmEnvelope{});  // no panning envelope
  out.u8(static_cast<unsigned>(volume.points.size()));
  out.u8(0);
  out.u8(volume.sustain < 0 ? 0 : volume.sustain);
  out.u8(0);  // volume loop start and end
  out.u8(0);
  out.zeros(3);  // panning sustain and loop
  // Bit 0 turns the envelope on and bit 1 its sustain point, so the sustain byte of 0 written
  // above for none is not taken as point 0.
  out.u8(volume.points.empty() ? 0 : (volume.sustain < 0 ? 1 : 3));
  out.u8(0);  // panning envelope off
  out.u8(instrument.vibrato_type);
  out.u8(instrument.vibrato_sweep);
  out.u8(instrument.vibrato_depth);
  out.u8(instrument.vibrato_rate);
  out.u16(instrument.fadeout);
  out.zeros(22);

  // Sample header: lengths in bytes, two per 16-bit frame.
  out.u32(static_cast<uint32_t>(sample.frames.size() * 2));
  out.u32(sample.looped ? sample.loop_start * 2 : 0);
  out.u32(sample.looped ? sample.loop_length * 2 : 0);
  out.u8(sample.volume);
  out.u8(static_cast<uint8_t>(sample.finetune));
  // 0x10 marks 16-bit frames; the low bit turns on the forward loop.
  out.u8(0x10 | (sample.looped ? 1 : 0));
  out.u8(sample.panning);
  out.u8(static_cast<uint8_t>(sample.relative_note));
  out.u8(0);
  out.text(sample.name, 22);

  // Sample data: 16-bit deltas from 0, modulo 65536.
  uint16_t previous = 0;
  for (int16_t frame : sample.frames) {
    const uint16_t value = static_cast<uint16_t>(frame);
    // Frames 100 and 50 become 100 and 65486, which a reader adds modulo 65536 to get 50 back.
    out.u16(static_cast<uint16_t>(value - previous));
    previous = value;
  }
}

}  // namespace

std::vector<uint8_t> pack_pattern(const XmPattern& pattern, int channels) {
  std::vector<uint8_t> packed;
  Bytes out(packed);
  for (int i = 0; i < pattern.rows * channels; ++i) {
    const XmCell& cell = pattern.cells[i];
    const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
    unsigned mask = 0;
    for (int f = 0; f < 5; ++f) mask |= fields[f] ? 1u << f : 0;
    // A reader tells the two forms apart by the top bit of the first byte. A plain cell starts
    // with its note, at most 97 once check has passed, so that bit is clear.
    if (mask == 0x1F) {
      for (uint8_t field : fields) out.u8(field);
      continue;
    }
    // A cell with note 49 and instrument 1 alone has mask 3 and packs to 0x83, 49, 1; an empty
    // cell is the single byte 0x80.
    out.u8(0x80 | mask);
    for (int f = 0; f < 5; ++f) {
      if (mask & 1u << f) out.u8(fields[f]);
    }
  }
  return packed;
}

// Packs every pattern just to measure it, so write_xm packs each twice in exchange for reserving
// the file's memory once.
size_t xm_file_size(const XmModule& module) {
  size_t size = file_header_size;
  for (const XmPattern& pattern : module.patterns) {
    size += pattern_header_size + pack_pattern(pattern, module.channels).size();
  }
  for (const XmInstrument& instrument : module.instruments) {
    size += instrument_header_size + sample_header_size + instrument.sample.frames.size() * 2;
  }
  return size;
}

std::vector<uint8_t> write_xm(const XmModule& module) {
  check(module);
  std::vector<uint8_t> file;
  file.reserve(xm_file_size(module));
  Bytes out(file);
  out.text("Extended Module: ", 17);
  out.text(module.name, 20);
  out.u8(0x1A);
  out.text(module.tracker, 20);
  out.u16(0x0104);
  // Counts itself, eight 16-bit fields and the 256 order bytes: 4 + 16 + 256.
  out.u32(276);
  out.u16(static_cast<unsigned>(module.orders.size()));
  out.u16(module.restart);
  out.u16(module.channels);
  out.u16(static_cast<unsigned>(module.patterns.size()));
  out.u16(static_cast<unsigned>(module.instruments.size()));
  out.u16(1);  // linear frequency table
  out.u16(module.speed);
  out.u16(module.bpm);
  // The table has a fixed 256 entries; the song length written above says how many of them play.
  for (int i = 0; i < 256; ++i) out.u8(i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0);

  for (const XmPattern& pattern : module.patterns) {
    const std::vector<uint8_t> packed = pack_pattern(pattern, module.channels);
    // The length field has 16 bits. Within the limits of check a pattern reaches at most 256 * 32
    // * 5 = 40960 bytes.
    require(packed.size() <= 0xFFFF, "packed pattern too large");
    out.u32(pattern_header_size);
    out.u8(0);
    out.u16(pattern.rows);
    out.u16(static_cast<unsigned>(packed.size()));
    out.append(packed);
  }
  for (const XmInstrument& instrument : module.instruments) write_instrument(out, instrument);
  return file;
}
