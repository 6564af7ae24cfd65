#include "xm_fixture.h"

#include "music/xm_module.h"
#include "music/xm_writer.h"

std::vector<uint8_t> make_test_xm(bool held) {
  constexpr uint8_t set_panning = 0x08;
  constexpr int channels = 2;
  XmModule module;
  module.name = "snd test";
  module.tracker = "vantre tests";
  module.channels = channels;
  module.speed = 3;
  module.bpm = 125;
  module.restart = 1;
  module.orders = {0, 1};

  // Cells by row and channel: note (49 = C-4), instrument, volume column, effect, parameter.
  const XmCell patterns[2][4][channels] = {
      {{{49, 1, 0, set_panning, 0x40}, {56, 1, 0, set_panning, 0xC0}},  // C-4 left, G-4 right
       {{}, {}},
       {{53, 1}, {}},  // E-4
       {{}, {xm_key_off}}},
      {{{51, 1}, {58, 1, 0x30}},  // D-4, A-4 at half volume
       {{}, {}},
       {{54, 1}, {}},  // F-4
       {{}, {xm_key_off}}},
  };
  for (const auto& rows : patterns) {
    XmPattern& pattern = module.patterns.emplace_back();
    pattern.rows = 4;
    for (const auto& row : rows) pattern.cells.insert(pattern.cells.end(), row, row + channels);
  }
  if (held) {
    for (int row = 0; row < 4; ++row) module.patterns[1].cells[static_cast<size_t>(row * channels)] = {};
  }

  // One looping sawtooth of 32 frames.
  XmInstrument& saw = module.instruments.emplace_back();
  saw.name = "saw";
  saw.sample.name = "saw";
  for (int i = 0; i < 32; ++i)
    saw.sample.frames.push_back(static_cast<int16_t>((-64 + i * 4) * 256));
  saw.sample.looped = true;
  saw.sample.loop_start = 0;
  saw.sample.loop_length = 32;
  saw.sample.volume = 48;
  return write_xm(module);
}
