#include "music/instruments.h"

#include <algorithm>
#include <array>
#include <utility>

#include "music/synth.h"

using synth::Decay;
using synth::HighPass;
using synth::LowPass;
using synth::mul;
using synth::Noise;
using synth::Partial;
using synth::sine;
using synth::unit;

namespace {

// A sample plays at 8363 Hz at C-4; drums are recorded at four times that and carry a
// relative note of +24 so that C-4 plays them as recorded.
constexpr int drum_rate = 8363 * 4;
constexpr int8_t drum_relative_note = 24;
constexpr int sample_peak = 25000;  // leaves the mix of twelve channels its headroom

// A melodic loop with `period` samples to the cycle of C (a power of two, at least 32) sounds
// at pitch when transposed by 12 semitones for every doubling over 32.
int8_t relative_note_for_period(int period) {
  int8_t note = 0;
  for (int p = 32; p < period; p *= 2) note += 12;
  return note;
}

int samples_of_ms(int ms, int rate) { return rate * ms / 1000; }

XmInstrument one_shot(const char* name, std::vector<int16_t> frames) {
  XmInstrument instrument;
  instrument.name = name;
  instrument.sample.name = name;
  instrument.sample.frames = std::move(frames);
  instrument.sample.relative_note = drum_relative_note;
  return instrument;
}

XmInstrument looped(const char* name, std::vector<int16_t> frames, uint32_t loop_start, int period) {
  XmInstrument instrument = one_shot(name, std::move(frames));
  XmSample& sample = instrument.sample;
  sample.looped = true;
  sample.loop_start = loop_start;
  sample.loop_length = static_cast<uint32_t>(sample.frames.size()) - loop_start;
  sample.relative_note = relative_note_for_period(period);
  return instrument;
}

// Fades the last `ms` of a one-shot linearly to zero so that it never ends on a step.
void fade_tail(std::vector<int64_t>& signal, int ms, int rate) {
  const int count = std::min<int>(samples_of_ms(ms, rate), static_cast<int>(signal.size()));
  const size_t first = signal.size() - count;
  for (int i = 0; i < count; ++i) signal[first + i] = signal[first + i] * (count - 1 - i) / count;
}

// Six detuned square waves, the metallic ring of an analogue cymbal; `scale` in percent.
class MetalRing {
 public:
  MetalRing(int rate, int scale) {
    constexpr std::array<int64_t, 6> millihertz = {205300, 304400, 369600, 522700, 540000, 800000};
    for (size_t i = 0; i < steps_.size(); ++i)
      steps_[i] = synth::phase_step(millihertz[i] * scale / 100, rate);
  }
  int32_t next() {
    int32_t sum = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
      phases_[i] += steps_[i];
      sum += (phases_[i] & 0x80000000u) ? -unit / 6 : unit / 6;
    }
    return sum;
  }

 private:
  std::array<uint32_t, 6> steps_{};
  std::array<uint32_t, 6> phases_{};
};

// A cymbal-like burst of high-passed noise and metal with an exponential fall.
std::vector<int64_t> cymbal(uint32_t seed, int length_ms, int tau_ms, int cutoff_hz, int metal_scale,
                            int metal_share) {
  const int length = samples_of_ms(length_ms, drum_rate);
  Noise noise(seed);
  MetalRing metal(drum_rate, metal_scale);
  HighPass noise_high(cutoff_hz, drum_rate), noise_high2(cutoff_hz, drum_rate);
  HighPass metal_high(cutoff_hz, drum_rate), metal_high2(cutoff_hz, drum_rate);
  Decay fall(samples_of_ms(tau_ms, drum_rate));
  std::vector<int64_t> out(length);
  for (int i = 0; i < length; ++i) {
    const int32_t hiss = noise_high2.run(noise_high.run(noise.next()));
    const int32_t ring = metal_high2.run(metal_high.run(metal.next()));
    const int32_t mix = mul(hiss, unit - metal_share) + mul(ring, metal_share);
    out[i] = mul(mix, fall.level());
    fall.step();
  }
  fade_tail(out, length_ms / 5, drum_rate);
  return out;
}

// Amplitude of harmonic k of a sawtooth softened by a gentle low-pass at harmonic `corner`
// (Q8): (1 / k) * corner^2 / (corner^2 + k^2).
int32_t soft_saw_amplitude(int k, int64_t corner_q8) {
  const int64_t c2 = corner_q8 * corner_q8;
  const int64_t k2 = int64_t{k} * k << 16;
  return static_cast<int32_t>(unit / k * c2 / (c2 + k2));
}

// A chorus loop of `length` samples: each voice is `cycles` periods of a softened sawtooth over
// the loop, so voices a cycle apart beat slowly and the loop still joins seamlessly.
std::vector<int64_t> chorus_loop(int length, const std::vector<std::pair<int, int32_t>>& voices,
                                 int harmonics, int corner, int odd_boost, uint32_t seed) {
  Noise phases(seed);
  std::vector<Partial> partials;
  for (const auto& [cycles, level] : voices) {
    for (int k = 1; k <= harmonics; ++k) {
      int32_t amplitude = mul(soft_saw_amplitude(k, corner << 8), level);
      if (k % 2 == 1) amplitude = amplitude * (100 + odd_boost) / 100;
      partials.push_back({int64_t{cycles} * k, amplitude, phases.next_bits()});
    }
  }
  std::vector<int64_t> out;
  synth::add_partials(out, length, partials);
  return out;
}

}  // namespace

XmInstrument make_kick() {
  const int length = samples_of_ms(320, drum_rate);
  Decay pitch(samples_of_ms(24, drum_rate));
  Decay body(samples_of_ms(150, drum_rate));
  Decay click(samples_of_ms(2, drum_rate));
  Noise noise(0x6B1C4u);
  LowPass click_tone(3000, drum_rate);
  std::vector<int64_t> out(length);
  uint32_t phase = 0;
  for (int i = 0; i < length; ++i) {
    const int64_t millihertz = 46000 + ((int64_t{134000} * pitch.level()) >> 16);
    const int32_t tone = mul(sine(phase), body.level());
    const int32_t tick = mul(click_tone.run(noise.next()), click.level()) / 2;
    out[i] = synth::soft_clip(tone + tone / 4 + tick);  // driven a little into saturation
    phase += synth::phase_step(millihertz, drum_rate);
    pitch.step();
    body.step();
    click.step();
  }
  fade_tail(out, 60, drum_rate);
  return one_shot("kick", synth::to_pcm(out, sample_peak));
}

XmInstrument make_snare() {
  const int length = samples_of_ms(230, drum_rate);
  Decay tone_fall(samples_of_ms(45, drum_rate));
  Decay noise_fall(samples_of_ms(100, drum_rate));
  Noise noise(0x5A4E3u);
  HighPass high(900, drum_rate);
  LowPass low(9000, drum_rate);
  const uint32_t step_a = synth::phase_step(185000, drum_rate);
  const uint32_t step_b = synth::phase_step(330000, drum_rate);
  std::vector<int64_t> out(length);
  uint32_t phase_a = 0, phase_b = 0;
  for (int i = 0; i < length; ++i) {
    const int32_t tone = mul(sine(phase_a) + sine(phase_b) / 2, tone_fall.level());
    const int32_t hiss = mul(low.run(high.run(noise.next())), noise_fall.level());
    out[i] = mul(tone, unit / 2) + hiss;
    phase_a += step_a;
    phase_b += step_b;
    tone_fall.step();
    noise_fall.step();
  }
  fade_tail(out, 50, drum_rate);
  return one_shot("snare", synth::to_pcm(out, sample_peak));
}

XmInstrument make_closed_hat() {
  return one_shot("closed hat", synth::to_pcm(cymbal(0xC105Eu, 70, 16, 7000, 100, unit / 3), sample_peak));
}

XmInstrument make_open_hat() {
  return one_shot("open hat", synth::to_pcm(cymbal(0x0BE7u, 380, 120, 6500, 100, unit / 3), sample_peak));
}

XmInstrument make_crash() {
  return one_shot("crash", synth::to_pcm(cymbal(0xC4A5Eu, 1400, 420, 4000, 160, unit / 4), sample_peak));
}

// A plucked bass: forty cycles of a sawtooth whose brightness closes cycle by cycle, the last
// cycle looped.
XmInstrument make_bass() {
  constexpr int period = 128, pluck_cycles = 40;
  std::vector<int64_t> out;
  int64_t corner = 26 << 8;
  for (int c = 0; c <= pluck_cycles; ++c) {
    std::vector<Partial> partials;
    for (int k = 1; k <= 60; ++k) partials.push_back({k, soft_saw_amplitude(k, corner)});
    partials[0].amplitude += unit / 2;  // a rounder fundamental
    std::vector<int64_t> cycle;
    synth::add_partials(cycle, period, partials);
    out.insert(out.end(), cycle.begin(), cycle.end());
    corner = (5 << 8) + (corner - (5 << 8)) * 9 / 10;
  }
  XmInstrument bass = looped("bass", synth::to_pcm(out, sample_peak), pluck_cycles * period, period);
  bass.volume_envelope = {{{0, 64}, {4, 54}, {16, 44}, {26, 0}}, 2};
  bass.fadeout = 2048;
  return bass;
}

XmInstrument make_pad() {
  constexpr int period = 128, length = period * 128;
  const std::vector<int64_t> loop =
      chorus_loop(length, {{127, unit * 4 / 5}, {128, unit}, {129, unit * 4 / 5}}, 36, 9, 0, 0x9AD5u);
  XmInstrument pad = looped("pad", synth::to_pcm(loop, sample_peak), 0, period);
  pad.volume_envelope = {{{0, 0}, {10, 60}, {40, 50}, {90, 0}}, 2};
  pad.fadeout = 512;
  return pad;
}

XmInstrument make_lead() {
  constexpr int period = 128, length = period * 128;
  const std::vector<int64_t> loop =
      chorus_loop(length, {{128, unit}, {129, unit * 11 / 20}}, 20, 16, 60, 0x1EADu);
  XmInstrument lead = looped("lead", synth::to_pcm(loop, sample_peak), 0, period);
  lead.volume_envelope = {{{0, 64}, {5, 54}, {30, 46}, {50, 0}}, 2};
  lead.fadeout = 1024;
  lead.vibrato_sweep = 48;
  lead.vibrato_depth = 3;
  lead.vibrato_rate = 24;
  return lead;
}

// A softened square wave, one cycle looped, that dies away within half a second.
XmInstrument make_arp() {
  constexpr int period = 128;
  std::vector<Partial> partials;
  for (int k = 1; k <= 15; k += 2) partials.push_back({k, soft_saw_amplitude(k, 12 << 8)});
  std::vector<int64_t> cycle;
  synth::add_partials(cycle, period, partials);
  XmInstrument arp = looped("arp", synth::to_pcm(cycle, sample_peak), 0, period);
  arp.volume_envelope = {{{0, 64}, {3, 40}, {10, 20}, {24, 0}}, -1};
  return arp;
}

// A frequency-modulated bell (modulator at 3.5 times the carrier) whose brightness and level
// fall away; recorded at C-4 with 64 samples to the cycle and played an octave or two higher.
XmInstrument make_bell() {
  constexpr int period = 64, rate = 8363 * 2;
  const int length = samples_of_ms(2800, rate);
  constexpr uint32_t carrier_step = uint32_t{1} << 26;  // one turn every 64 samples
  constexpr uint32_t modulator_step = carrier_step / 2 * 7;
  Decay index_fall(samples_of_ms(300, rate), unit * 2);
  Decay level_fall(samples_of_ms(900, rate));
  const int attack = samples_of_ms(3, rate);
  std::vector<int64_t> out(length);
  uint32_t carrier = 0, modulator = 0;
  for (int i = 0; i < length; ++i) {
    const int32_t index = index_fall.level() + unit * 2 / 5;  // radians, Q16
    const int32_t deviation = mul(sine(modulator), index);
    const uint32_t offset = static_cast<uint32_t>(int64_t{deviation} * 10430);  // 2^32 / (2 pi) / 2^16
    int64_t level = level_fall.level();
    if (i < attack) level = level * i / attack;
    out[i] = mul(sine(carrier + offset), static_cast<int32_t>(level));
    carrier += carrier_step;
    modulator += modulator_step;
    index_fall.step();
    level_fall.step();
  }
  fade_tail(out, 280, rate);
  XmInstrument bell = one_shot("bell", synth::to_pcm(out, sample_peak));
  bell.sample.relative_note = relative_note_for_period(period);
  return bell;
}
