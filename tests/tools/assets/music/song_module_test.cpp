/*
 * Feeds the written song file to two independent players, libxmp and libopenmpt, and compares what
 * they load and play with the module in memory. The checks go from header counts through single
 * cells and sample frames to a full playthrough. Durations are compared with orders_ms, which ties
 * the song's rows, speed and BPM to real playing time.
 */
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "music/xm_writer.h"
#include "song_fixture.h"

TEST(SongModule, LibxmpLoadsItWithEveryCountAsWritten) {
  const XmModule& written = song();
  EXPECT_EQ(song_file().size(), xm_file_size(written));
  Xmp xmp;
  // Asserted, not merely expected, because module() is meaningful only once a file has loaded.
  ASSERT_EQ(xmp.load(song_file()), 0);
  const xmp_module& loaded = xmp.module();
  EXPECT_GE(loaded.chn, 4);
  EXPECT_EQ(loaded.chn, written.channels);
  EXPECT_EQ(loaded.len, static_cast<int>(written.orders.size()));
  EXPECT_EQ(loaded.rst, written.restart);
  EXPECT_EQ(loaded.pat, static_cast<int>(written.patterns.size()) + 1);  // libxmp adds an empty one
  EXPECT_EQ(loaded.ins, static_cast<int>(written.instruments.size()));
  // Each instrument carries exactly one sample, so both counts come from the same list.
  EXPECT_EQ(loaded.smp, static_cast<int>(written.instruments.size()));
  EXPECT_EQ(loaded.spd, written.speed);
  EXPECT_EQ(loaded.bpm, written.bpm);
  for (size_t i = 0; i < written.orders.size(); ++i) EXPECT_EQ(loaded.xxo[i], written.orders[i]) << i;

  xmp_module_info info;
  xmp_get_module_info(xmp.get(), &info);
  EXPECT_EQ(info.seq_data[0].duration, orders_ms(written, 0, written.orders.size()));
}

TEST(SongModule, LastsAMinuteBeforeItLoopsAndLoopsBackPastAnIntro) {
  const XmModule& written = song();
  // A restart of 0 would repeat the whole song, leaving no intro that plays just once.
  EXPECT_GT(written.restart, 0);
  EXPECT_GE(orders_ms(written, 0, written.orders.size()), 60000);
  EXPECT_GE(orders_ms(written, written.restart, written.orders.size()), 60000);  // the looped part alone
}

TEST(SongModule, LibxmpDecodesEveryCellAndSampleAsWritten) {
  const XmModule& written = song();
  Xmp xmp;
  ASSERT_EQ(xmp.load(song_file()), 0);
  const xmp_module& loaded = xmp.module();
  for (size_t p = 0; p < written.patterns.size(); ++p) {
    const XmPattern& pattern = written.patterns[p];
    // Equal row counts are required before the loop below uses them to index both sides.
    ASSERT_EQ(loaded.xxp[p]->rows, pattern.rows);
    for (int row = 0; row < pattern.rows; ++row) {
      for (int channel = 0; channel < written.channels; ++channel) {
        const XmCell& cell = pattern.cells[row * written.channels + channel];
        // libxmp stores patterns as tracks: the pattern's index names one track per channel, and
        // the track holds the events by row.
        const xmp_event& event = loaded.xxt[loaded.xxp[p]->index[channel]]->event[row];
        // libxmp numbers notes an octave higher, so A-4, 58 in the cell, arrives as 70. An empty
        // cell stays 0 and must not be shifted.
        const int note = cell.note == xm_key_off ? XMP_KEY_OFF : cell.note ? cell.note + 12 : 0;
        ASSERT_EQ(event.note, note) << "pattern " << p << " row " << row << " channel " << channel;
        ASSERT_EQ(event.ins, cell.instrument);
        // libxmp keeps volume plus one so that 0 can mean none: 0x50, volume 64, arrives as 65.
        // This mapping covers plain volumes from 0x10 to 0x50, not volume column effects.
        ASSERT_EQ(event.vol, cell.volume ? cell.volume - 0x0F : 0);
        ASSERT_EQ(event.fxt, cell.effect);
        ASSERT_EQ(event.fxp, cell.param);
      }
    }
  }
  for (size_t i = 0; i < written.instruments.size(); ++i) {
    const XmSample& sample = written.instruments[i].sample;
    const xmp_sample& decoded = loaded.xxs[loaded.xxi[i].sub[0].sid];
    ASSERT_EQ(decoded.len, static_cast<int>(sample.frames.size()));
    // The data pointer is typed as bytes, while `len` counts 16-bit frames.
    const auto* frames = reinterpret_cast<const int16_t*>(decoded.data);
    EXPECT_EQ(std::vector<int16_t>(frames, frames + decoded.len), sample.frames)
        << written.instruments[i].name;
    EXPECT_EQ(decoded.lpe - decoded.lps, sample.looped ? static_cast<int>(sample.loop_length) : 0);
  }
}

TEST(SongModule, PlaysToItsEndAndWrapsToTheRestartPosition) {
  const XmModule& written = song();
  Xmp xmp;
  ASSERT_EQ(xmp.load(song_file()), 0);
  ASSERT_EQ(xmp_start_player(xmp.get(), render_rate, 0), 0);
  std::vector<int> positions;  // each position as play reaches it
  int64_t frames = 0;
  xmp_frame_info info;
  for (;;) {
    ASSERT_EQ(xmp_play_frame(xmp.get()), 0);
    xmp_get_frame_info(xmp.get(), &info);
    // The player keeps going past the end and raises loop_count instead of stopping. Leaving
    // before the buffer is counted keeps `frames` to the first pass, while `info` still describes
    // the place it wrapped to.
    if (info.loop_count > 0) break;
    if (positions.empty() || positions.back() != info.pos) positions.push_back(info.pos);
    // Four bytes a frame: two channels of 16 bits.
    frames += info.buffer_size / 4;
  }
  EXPECT_EQ(info.pos, written.restart);
  EXPECT_EQ(info.row, 0);
  std::vector<int> every_position(written.orders.size());
  // Expects 0, 1, 2 and so on, so a jump that skips or revisits a position fails.
  for (size_t i = 0; i < every_position.size(); ++i) every_position[i] = static_cast<int>(i);
  EXPECT_EQ(positions, every_position);
  EXPECT_NEAR(static_cast<double>(frames) * 1000.0 / render_rate,
              static_cast<double>(orders_ms(written, 0, written.orders.size())), 20.0);
  xmp_end_player(xmp.get());
}

TEST(SongModule, LibopenmptLoadsItWithoutWarningsAndAgreesOnTheDuration) {
  std::ostringstream log;
  openmpt::module module(song_file(), log);
  EXPECT_EQ(module.get_metadata("warnings"), "");
  EXPECT_EQ(module.get_metadata("type"), "xm");
  EXPECT_EQ(module.get_num_channels(), song().channels);
  EXPECT_EQ(module.get_num_orders(), static_cast<int>(song().orders.size()));
  // Matches the written count exactly, without the extra pattern that libxmp reports.
  EXPECT_EQ(module.get_num_patterns(), static_cast<int>(song().patterns.size()));
  EXPECT_EQ(module.get_num_instruments(), static_cast<int>(song().instruments.size()));

  Xmp xmp;
  ASSERT_EQ(xmp.load(song_file()), 0);
  xmp_module_info info;
  xmp_get_module_info(xmp.get(), &info);
  // libopenmpt gives seconds and libxmp milliseconds; 20 ms of difference is allowed.
  EXPECT_NEAR(module.get_duration_seconds() * 1000.0, info.seq_data[0].duration, 20.0);
}
