#pragma once
// The records of an XM module as the writer takes them: everything the file holds, in the
// units of the file (notes 1..96 with 97 the key-off, volumes 0..64, panning 0..255).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t xm_key_off = 97;

struct XmCell {
  uint8_t note = 0;        // 0 none, 1 = C-0 .. 96 = B-7, 97 key-off
  uint8_t instrument = 0;  // 0 none, else 1-based
  uint8_t volume = 0;      // volume column byte: 0 none, 0x10..0x50 sets volume 0..64
  uint8_t effect = 0;
  uint8_t param = 0;
  bool operator==(const XmCell&) const = default;
};

struct XmPattern {
  int rows = 64;
  std::vector<XmCell> cells;  // rows x channels, row by row
  bool operator==(const XmPattern&) const = default;
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;  // empty: off; at most 12
  int sustain = -1;                     // point index, or -1
};

struct XmSample {
  std::string name;
  std::vector<int16_t> frames;  // always stored as 16-bit
  bool looped = false;          // forward loop
  uint32_t loop_start = 0;      // in frames
  uint32_t loop_length = 0;     // in frames
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relative_note = 0;
};

struct XmInstrument {
  std::string name;
  XmSample sample;  // one sample per instrument, mapped to every key
  XmEnvelope volume_envelope;
  uint8_t vibrato_type = 0;
  uint8_t vibrato_sweep = 0;
  uint8_t vibrato_depth = 0;
  uint8_t vibrato_rate = 0;
  uint16_t fadeout = 0;
};

struct XmModule {
  std::string name;
  std::string tracker;
  int channels = 4;
  int speed = 6;  // ticks per row
  int bpm = 125;
  int restart = 0;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};
