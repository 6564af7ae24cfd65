/*
 * Renders single instruments through libxmp and inspects their raw sample frames. For pitch, a
 * one-note module is built, played to mono samples, windowed, and searched for its loudest
 * frequency; the waveform checks skip playback and read the song's own instruments directly. Both
 * helpers work at render_rate, so a frequency measured here matches what the player produced.
 */
#include "music/instruments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "music/score.h"
#include "music/xm_writer.h"
#include "song_fixture.h"

namespace {

// The magnitude of frequency `hz` in `signal`, by Goertzel's recurrence.
double magnitude(const std::vector<double>& signal, double hz) {
  // The recurrence needs just this one cosine per frequency. Its result grows with the signal's
  // length and is not normalised, so magnitudes compare only between signals of equal length.
  const double coefficient = 2 * std::cos(2 * M_PI * hz / render_rate);
  double s1 = 0, s2 = 0;
  for (double x : signal) {
    const double s0 = x + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - coefficient * s1 * s2);
}

// 16384 mono frames of `instrument` holding `note`, from 50 ms after it is struck, under a
// Hann window.
std::vector<double> play_note(const XmInstrument& instrument, const char* note) {
  XmModule module;
  module.channels = 1;
  module.orders = {0};
  XmPattern pattern{16, std::vector<XmCell>(16)};
  // One cell per row, as there is one channel. Volume column 0x50 is full volume, 64, and
  // instrument numbers count from 1.
  pattern.cells[0] = {note_of(note), 1, 0x50};
  module.patterns = {pattern};
  module.instruments = {instrument};
  Xmp xmp;
  EXPECT_EQ(xmp.load(write_xm(module)), 0);
  xmp_start_player(xmp.get(), render_rate, XMP_FORMAT_MONO);
  std::vector<double> signal;
  xmp_frame_info info;
  // Collects 16384 + 2205 frames or slightly more, since libxmp delivers a whole tick at a time.
  // The first 2205 are then dropped to leave out the attack, and the resize trims the surplus.
  while (signal.size() < 16384 + render_rate / 20 && xmp_play_frame(xmp.get()) == 0) {
    xmp_get_frame_info(xmp.get(), &info);
    const auto* buffer = static_cast<const int16_t*>(info.buffer);
    signal.insert(signal.end(), buffer, buffer + info.buffer_size / 2);
  }
  xmp_end_player(xmp.get());
  signal.erase(signal.begin(), signal.begin() + render_rate / 20);
  signal.resize(16384);
  const auto n = static_cast<double>(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) signal[i] *= 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n);
  return signal;
}

}  // namespace

TEST(Instruments, SoundAtThePitchOfTheirNote) {
  const struct {
    XmInstrument (*make)();
    const char* note;
    double hz;
  } cases[] = {
      {make_bass, "A-2", 110.0}, {make_pad, "A-3", 220.0},  {make_lead, "A-4", 440.0},
      {make_arp, "E-5", 659.3},  {make_bell, "A-5", 880.0},
  };
  for (const auto& c : cases) {
    const XmInstrument instrument = c.make();
    const std::vector<double> signal = play_note(instrument, c.note);
    double strongest = 0, strongest_hz = 0;
    // For A-2 this scans from 66 Hz to just below 275 Hz in steps of 0.275 Hz. The octave above,
    // 220 Hz, lies inside the range, so an overtone louder than the fundamental fails the test.
    for (double hz = c.hz * 0.6; hz < c.hz * 2.5; hz += c.hz / 400) {
      const double m = magnitude(signal, hz);
      if (m > strongest) strongest = m, strongest_hz = hz;
    }
    EXPECT_NEAR(strongest_hz, c.hz, c.hz * 0.02) << instrument.name << " at " << c.note;
  }
}

TEST(Instruments, UseTheirRangeAndNeverStepAtAnEndOrALoopSeam) {
  for (const XmInstrument& instrument : song().instruments) {
    const XmSample& sample = instrument.sample;
    const std::vector<int16_t>& f = sample.frames;
    ASSERT_GT(f.size(), 1u) << instrument.name;
    int peak = 0;
    for (int16_t v : f) peak = std::max(peak, std::abs(int{v}));
    EXPECT_GE(peak, 16384) << instrument.name;
    EXPECT_LT(peak, 32767) << instrument.name;
    if (!sample.looped) {
      EXPECT_LE(std::abs(int{f.back()}), 64) << instrument.name << " ends on a step";
      continue;
    }
    int largest_step = 0;
    // Starts one past the loop start so that both frames of each step lie inside the loop. The
    // seam, from the last frame back to loop_start, may jump no further than the waveform itself
    // does.
    for (size_t i = sample.loop_start + 1; i < f.size(); ++i)
      largest_step = std::max(largest_step, std::abs(f[i] - f[i - 1]));
    EXPECT_LE(std::abs(f[sample.loop_start] - f.back()), largest_step) << instrument.name << " loop seam";
  }
}
