/*
 * Tests the XM encoder from three sides: the exact bytes of packed pattern cells, a complete
 * module written by write_xm and loaded back through libxmp, and a list of invalid modules that
 * must end in std::invalid_argument. The round trip and the refusals both start from small_module,
 * whose values are the expected results of the one and the valid baseline of the other. Changing a
 * value there can therefore shift what a refusal case proves, since several of them go just one
 * step past what the module holds.
 */
#include "music/xm_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "song_fixture.h"

namespace {

// Two channels, two patterns played 1 0 1 from restart 2, and two instruments: one looped with
// an envelope and every sample field set off its default, the other plain.
XmModule small_module() {
  XmModule module;
  module.name = "small";
  module.tracker = "writer test";
  module.channels = 2;
  module.speed = 3;
  module.bpm = 200;
  module.orders = {1, 0, 1};
  module.restart = 2;
  XmPattern one_row{1, {{49, 1, 0x50, 0x8, 0x20}, {}}};
  XmPattern long_pattern{256, std::vector<XmCell>(512)};
  // Cells lie row by row, so index 511 is row 255, second channel (255 * 2 + 1). The round trip
  // looks for the key-off in exactly that place.
  long_pattern.cells[511] = {xm_key_off};
  module.patterns = {one_row, long_pattern};

  XmInstrument looped;
  looped.name = "looped";
  looped.sample.name = "extremes";
  // XM stores a sample as differences between neighbouring frames, kept to 16 bits. The step from
  // 32767 to -32768 is -65535, which wraps to 1, so these jumps show whether the differences add
  // back up to the same frames.
  looped.sample.frames = {0, 32767, -32768, 32767, -1, 1, -32768, 0, 12345};
  looped.sample.looped = true;
  // 2 + 7 equals the nine frames, the furthest a loop may reach. The refusal test moves the start
  // to 3, which puts the end at 10, one past the data.
  looped.sample.loop_start = 2;
  looped.sample.loop_length = 7;  // to the end: libxmp overwrites frames past a loop
  looped.sample.volume = 40;
  looped.sample.finetune = -16;
  looped.sample.panning = 0x20;
  looped.sample.relative_note = -5;
  looped.volume_envelope = {{{0, 0}, {3, 64}, {10, 32}, {400, 0}}, 2};
  looped.fadeout = 300;
  XmInstrument plain;
  plain.name = "plain";
  plain.sample.frames = {100, -100, 50};
  module.instruments = {looped, plain};
  return module;
}

}  // namespace

TEST(PackPattern, WritesEachCellInItsShortestForm) {
  // A packed cell starts with 0x80 plus one bit for each field that follows: 1 note, 2 instrument,
  // 4 volume, 8 effect, 0x10 parameter. Note and instrument give 0x83. A full cell would take six
  // bytes with its mask, so it is written as five plain ones, and a reader knows it by the clear
  // high bit of the note.
  const struct {
    XmCell cell;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {{}, {0x80}},
      {{49}, {0x81, 49}},
      {{xm_key_off}, {0x81, 97}},
      {{49, 3}, {0x83, 49, 3}},
      {{0, 0, 0x30}, {0x84, 0x30}},
      {{0, 0, 0, 0, 0x37}, {0x90, 0x37}},  // arpeggio: effect 0 with a parameter
      {{0, 0, 0, 0xF}, {0x88, 0xF}},
      {{49, 2, 0x40, 0x8, 0x80}, {49, 2, 0x40, 0x8, 0x80}},  // all five: no mask byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pack_pattern(XmPattern{1, {c.cell}}, 1), c.bytes)
        << int(c.cell.note) << " " << int(c.cell.param);
  }
}

TEST(WriteXm, LibxmpReadsBackEveryFieldAndSample) {
  const XmModule module = small_module();
  const std::vector<uint8_t> file = write_xm(module);
  EXPECT_EQ(file.size(), xm_file_size(module));
  Xmp xmp;
  ASSERT_EQ(xmp.load(file), 0);
  const xmp_module& loaded = xmp.module();
  EXPECT_STREQ(loaded.name, "small");
  EXPECT_EQ(loaded.chn, 2);
  EXPECT_EQ(loaded.len, 3);
  EXPECT_EQ(loaded.rst, 2);
  EXPECT_EQ(loaded.pat, 3);  // libxmp adds an empty pattern
  EXPECT_EQ(loaded.spd, 3);
  EXPECT_EQ(loaded.bpm, 200);
  EXPECT_EQ(loaded.xxo[0], 1);
  EXPECT_EQ(loaded.xxo[1], 0);
  EXPECT_EQ(loaded.xxo[2], 1);
  EXPECT_EQ(loaded.xxp[1]->rows, 256);
  // libxmp keeps each channel as a track of its own: the pattern's index gives the track for a
  // channel, and the track holds one event per row.
  const xmp_event& first = loaded.xxt[loaded.xxp[0]->index[0]]->event[0];
  EXPECT_EQ(first.note, 49 + 12);  // libxmp counts from an octave lower
  EXPECT_EQ(first.ins, 1);
  EXPECT_EQ(first.vol, 0x41);  // volume column + 1
  EXPECT_EQ(first.fxt, 0x8);
  EXPECT_EQ(first.fxp, 0x20);
  EXPECT_EQ(loaded.xxt[loaded.xxp[1]->index[1]]->event[255].note, XMP_KEY_OFF);

  ASSERT_EQ(loaded.ins, 2);
  ASSERT_EQ(loaded.smp, 2);
  for (int i = 0; i < 2; ++i) {
    const XmSample& written = module.instruments[i].sample;
    const xmp_subinstrument& sub = loaded.xxi[i].sub[0];
    const xmp_sample& sample = loaded.xxs[sub.sid];
    // Length and width are asserted, not just expected, because the cast and copy below would read
    // the wrong memory if either differed.
    ASSERT_EQ(sample.len, static_cast<int>(written.frames.size()));
    ASSERT_TRUE(sample.flg & XMP_SAMPLE_16BIT);
    const auto* frames = reinterpret_cast<const int16_t*>(sample.data);
    EXPECT_EQ(std::vector<int16_t>(frames, frames + sample.len), written.frames) << i;
    EXPECT_EQ(sub.vol, written.volume);
    EXPECT_EQ(sub.pan, written.panning);
    EXPECT_EQ(sub.xpo, written.relative_note);
    EXPECT_EQ(sub.fin, written.finetune);
  }
  const xmp_sample& looped = loaded.xxs[loaded.xxi[0].sub[0].sid];
  EXPECT_TRUE(looped.flg & XMP_SAMPLE_LOOP);
  EXPECT_EQ(looped.lps, 2);
  // The loop end is exclusive: start 2 plus length 7.
  EXPECT_EQ(looped.lpe, 9);
  EXPECT_FALSE(loaded.xxs[loaded.xxi[1].sub[0].sid].flg & XMP_SAMPLE_LOOP);

  const xmp_envelope& envelope = loaded.xxi[0].aei;
  EXPECT_TRUE(envelope.flg & XMP_ENVELOPE_ON);
  EXPECT_TRUE(envelope.flg & XMP_ENVELOPE_SUS);
  EXPECT_EQ(envelope.sus, 2);
  ASSERT_EQ(envelope.npt, 4);
  EXPECT_EQ(envelope.data[6], 400);  // tick and value of the last point
  EXPECT_EQ(envelope.data[7], 0);
  EXPECT_FALSE(loaded.xxi[1].aei.flg & XMP_ENVELOPE_ON);
}

TEST(WriteXm, RefusesWhatTheFormatCannotHold) {
  // Each entry spoils one thing in a module that is otherwise valid, so a throw can be put down to
  // that change.
  const std::function<void(XmModule&)> breakers[] = {
      [](XmModule& m) { m.channels = 0; },
      [](XmModule& m) { m.channels = 33; },
      [](XmModule& m) { m.speed = 0; },
      [](XmModule& m) { m.bpm = 31; },
      [](XmModule& m) { m.orders.clear(); },
      [](XmModule& m) { m.orders.assign(257, 0); },
      [](XmModule& m) { m.restart = 3; },  // libxmp would quietly restart at 0
      [](XmModule& m) { m.orders[0] = 2; },
      [](XmModule& m) { m.patterns[0].rows = 2; },
      [](XmModule& m) {
        // 514 cells are 257 rows of two channels, so the cell count agrees with the rows and only
        // the row limit of 256 is broken. The case before it does the reverse: a legal row count
        // that its two cells don't fill.
        m.patterns[1] = XmPattern{257, std::vector<XmCell>(514)};
      },
      [](XmModule& m) { m.patterns[0].cells[0].note = 98; },
      [](XmModule& m) { m.patterns[0].cells[0].instrument = 3; },
      [](XmModule& m) { m.instruments[0].sample.loop_start = 3; },
      [](XmModule& m) { m.instruments[1].sample.looped = true; },
      [](XmModule& m) { m.instruments[0].sample.volume = 65; },
      [](XmModule& m) { m.instruments[0].volume_envelope.points.resize(13); },
      [](XmModule& m) { m.instruments[0].volume_envelope.sustain = 4; },
  };
  for (size_t i = 0; i < std::size(breakers); ++i) {
    XmModule module = small_module();
    breakers[i](module);
    EXPECT_THROW(write_xm(module), std::invalid_argument) << "case " << i;
  }
}
