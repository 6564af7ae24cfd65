#include "xm_fixture.h"

#include <cstring>
#include <string>

namespace {

struct Cell {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

constexpr int channels = 2;
constexpr int rows = 4;
using Pattern = Cell[rows][channels];

constexpr uint8_t key_off = 97;
constexpr uint8_t set_panning = 0x08;

class Writer {
 public:
  void byte(uint8_t value) { bytes.push_back(value); }
  void word(uint16_t value) {
    byte(static_cast<uint8_t>(value & 0xFF));
    byte(static_cast<uint8_t>(value >> 8));
  }
  void dword(uint32_t value) {
    word(static_cast<uint16_t>(value & 0xFFFF));
    word(static_cast<uint16_t>(value >> 16));
  }
  void text(const std::string& value, size_t length) {
    for (size_t i = 0; i < length; ++i) byte(i < value.size() ? value[i] : 0);
  }
  void zeros(size_t length) { bytes.insert(bytes.end(), length, 0); }

  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> pack(const Pattern& pattern) {
  std::vector<uint8_t> packed;
  for (const auto& row : pattern) {
    for (const Cell& cell : row) {
      const uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect,
                                cell.parameter};
      uint8_t mask = 0x80;
      for (int i = 0; i < 5; ++i) {
        if (fields[i]) mask |= 1 << i;
      }
      packed.push_back(mask);
      for (int i = 0; i < 5; ++i) {
        if (fields[i]) packed.push_back(fields[i]);
      }
    }
  }
  return packed;
}

}  // namespace

std::vector<uint8_t> make_test_xm() {
  // Cells: note (49 = C-4), instrument, volume column, effect, parameter.
  const Pattern patterns[2] = {
      {{{49, 1, 0, set_panning, 0x40}, {56, 1, 0, set_panning, 0xC0}},  // C-4 left, G-4 right
       {{}, {}},
       {{53, 1}, {}},  // E-4
       {{}, {key_off}}},
      {{{51, 1}, {58, 1, 0x30}},  // D-4, A-4 at half volume
       {{}, {}},
       {{54, 1}, {}},  // F-4
       {{}, {key_off}}},
  };
  Writer xm;
  xm.text("Extended Module: ", 17);
  xm.text("snd test", 20);
  xm.byte(0x1A);
  xm.text("vantre tests", 20);
  xm.word(0x0104);
  xm.dword(276);  // header size from here
  xm.word(2);     // song length
  xm.word(1);     // restart position
  xm.word(channels);
  xm.word(2);    // patterns
  xm.word(1);    // instruments
  xm.word(1);    // linear frequencies
  xm.word(3);    // speed
  xm.word(125);  // BPM
  xm.byte(0);
  xm.byte(1);
  xm.zeros(254);
  for (const Pattern& pattern : patterns) {
    const std::vector<uint8_t> packed = pack(pattern);
    xm.dword(9);
    xm.byte(0);
    xm.word(rows);
    xm.word(static_cast<uint16_t>(packed.size()));
    xm.bytes.insert(xm.bytes.end(), packed.begin(), packed.end());
  }
  // The instrument: header of 263 bytes, one sample header, the sample.
  constexpr int sample_length = 32;
  xm.dword(263);
  xm.text("saw", 22);
  xm.byte(0);
  xm.word(1);
  xm.dword(40);
  xm.zeros(263 - 33);  // keymap, envelopes (off), vibrato, fadeout, reserved
  xm.dword(sample_length);
  xm.dword(0);              // loop start
  xm.dword(sample_length);  // loop length
  xm.byte(48);              // volume
  xm.byte(0);               // finetune
  xm.byte(1);               // forward loop, 8-bit
  xm.byte(128);             // panning
  xm.byte(0);               // relative note
  xm.byte(0);
  xm.text("saw", 22);
  int8_t previous = 0;
  for (int i = 0; i < sample_length; ++i) {
    const int8_t value = static_cast<int8_t>(-64 + i * 4);
    xm.byte(static_cast<uint8_t>(value - previous));
    previous = value;
  }
  return xm.bytes;
}
