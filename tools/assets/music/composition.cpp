// The song: a four-to-the-floor tune in A minor at 125 BPM, sixteen patterns of four bars.
// An intro of pad and bells builds into the groove (where the song loops back to), the hook
// twice, a bridge, the hook with bells, a breakdown that builds back, the bridge again, the
// hook with a lead-in, and a turnaround.
#include "music/music.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "music/instruments.h"
#include "music/score.h"
#include "music/xm_writer.h"

namespace {

enum Channel {
  kick_ch, snare_ch, hat_ch, bass_ch, pad_low_ch, pad_mid_ch, pad_high_ch, lead_ch, echo_ch, arp_ch,
  bell_ch, fx_ch, channel_count
};

// Where each channel sits (panning 0..255) and how loud (a gain in 64ths on every volume).
struct ChannelMix {
  uint8_t pan;
  int gain;
};
constexpr std::array<ChannelMix, channel_count> channel_mix = {{
    {0x80, 60},  // kick
    {0x94, 64},  // snare
    {0x5C, 50},  // hats
    {0x80, 44},  // bass
    {0x48, 32},  // pad, low voice
    {0x80, 32},  // pad, middle voice
    {0xB8, 32},  // pad, high voice
    {0x6C, 60},  // lead
    {0xB4, 56},  // lead echo
    {0xA4, 40},  // arpeggio
    {0x54, 48},  // bells
    {0x74, 52},  // crash and toms
}};

enum Instrument : uint8_t { kick = 1, snare, closed_hat, open_hat, crash, bass, pad, lead, arp, bell };
constexpr int instrument_count = bell;
// The channel whose panning each instrument carries itself; on any other channel a note
// sets that channel's panning with effect 8xx.
constexpr std::array<Channel, instrument_count> home_channel = {
    kick_ch, snare_ch, hat_ch, hat_ch, fx_ch, bass_ch, pad_mid_ch, lead_ch, arp_ch, bell_ch};

constexpr int bar_rows = 16;
constexpr int section_bars = 4;
constexpr int section_rows = bar_rows * section_bars;
constexpr int echo_delay = 3;  // rows: a dotted eighth
constexpr uint8_t effect_arpeggio = 0x0;
constexpr uint8_t effect_panning = 0x8;
constexpr uint8_t drum_note = note_of("C-4");

struct Chord {
  uint8_t root;                    // the bass's low note
  std::array<uint8_t, 3> voicing;  // the pad's three voices, low to high
  uint8_t arp_note;
  uint8_t arp_shape;  // arpeggio parameter: the two intervals above arp_note
};

constexpr Chord a_minor{note_of("A-1"), {note_of("A-3"), note_of("C-4"), note_of("E-4")}, note_of("A-4"), 0x37};
constexpr Chord f_major{note_of("F-1"), {note_of("A-3"), note_of("C-4"), note_of("F-4")}, note_of("F-4"), 0x47};
constexpr Chord c_major{note_of("C-2"), {note_of("G-3"), note_of("C-4"), note_of("E-4")}, note_of("C-5"), 0x47};
constexpr Chord g_major{note_of("G-1"), {note_of("G-3"), note_of("B-3"), note_of("D-4")}, note_of("G-4"), 0x47};
constexpr Chord e_minor{note_of("E-2"), {note_of("G-3"), note_of("B-3"), note_of("E-4")}, note_of("E-4"), 0x37};
constexpr Chord e_major{note_of("E-2"), {note_of("G#3"), note_of("B-3"), note_of("E-4")}, note_of("E-4"), 0x47};

using Progression = std::array<Chord, section_bars>;
constexpr Progression verse = {a_minor, f_major, c_major, g_major};
constexpr Progression bridge_one = {f_major, g_major, e_minor, a_minor};
constexpr Progression bridge_two = {f_major, g_major, a_minor, e_major};

using Phrase = std::array<std::string_view, section_bars>;
constexpr std::string_view hook_opening = "A-4 ... ... E-5 ... ... D-5 ... C-5 ... B-4 ... C-5 ... E-5 ...";
constexpr Phrase hook_call = {
    hook_opening,
    "F-5 ... ... ... ... ... E-5 ... C-5 ... ... ... A-4 ... C-5 ...",
    "E-5 ... ... G-5 ... ... E-5 ... D-5 ... C-5 ... D-5 ... E-5 ...",
    "D-5 ... ... ... ... ... B-4 ... G-4 ... ... ... ^^^ ... ... ...",
};
constexpr Phrase hook_call_lead_in = {
    hook_opening,
    hook_call[1],
    hook_call[2],
    "D-5 ... ... ... ... ... B-4 ... G-4 ... ... ... A-4 ... B-4 ...",
};
constexpr std::string_view hook_falling = "A-5 ... ... ... ... ... G-5 ... F-5 ... E-5 ... C-5 ... A-4 ...";
constexpr std::string_view hook_rising = "G-4 ... ... C-5 ... ... E-5 ... G-5 ... E-5 ... D-5 ... C-5 ...";
constexpr Phrase hook_answer = {
    hook_opening,
    hook_falling,
    hook_rising,
    "B-4 ... ... ... C-5 ... D-5 ... B-4 ... ... ... ... ... ^^^ ...",
};
constexpr Phrase hook_answer_high = {
    "A-4 ... ... A-5 ... ... G-5 ... E-5 ... D-5 ... C-5 ... E-5 ...",
    hook_falling,
    hook_rising,
    "B-4 ... ... ... C-5 ... D-5 ... E-5 ... ... ... D-5 ... B-4 ...",
};
constexpr Phrase bridge_rise = {
    "A-5 ... ... ... ... ... ... ... G-5 ... ... ... F-5 ... E-5 ...",
    "D-5 ... ... ... ... ... B-4 ... D-5 ... ... ... G-5 ... ... ...",
    "G-5 ... ... ... ... ... E-5 ... B-4 ... ... ... E-5 ... G-5 ...",
    "A-5 ... ... ... ... ... ... ... ... ... ... ... ^^^ ... E-5 ...",
};
constexpr Phrase bridge_peak = {
    "A-5 ... ... ... ... ... G-5 ... F-5 ... G-5 ... A-5 ... C-6 ...",
    "B-5 ... ... ... ... ... A-5 ... G-5 ... ... ... D-5 ... G-5 ...",
    "E-5 ... ... ... ... ... C-5 ... A-4 ... ... ... C-5 ... E-5 ...",
    "G#5 ... ... ... ... ... ... ... B-5 ... ... ... G#5 ... E-5 ...",
};

enum class Drums { none, hats_only, groove_in, full, build };
enum class BassLine { none, held, octaves, gallop };
enum class ArpLine { none, leading, backing, stabs };
enum class BellLine { none, chimes, melody, doubling, counter };
enum class Fill { none, snare_roll, toms };

struct Section {
  Progression chords;
  Drums drums;
  BassLine bass;
  ArpLine arp;
  const Phrase* lead;  // null: the lead rests
  BellLine bell;
  const Phrase* bell_phrase;  // for melody and doubling
  Fill fill;
  bool crash;
};

constexpr int restart_section = 2;
constexpr std::array<Section, 16> sections = {{
    {verse, Drums::hats_only, BassLine::none, ArpLine::none, nullptr, BellLine::chimes, nullptr, Fill::none, false},
    {verse, Drums::groove_in, BassLine::octaves, ArpLine::none, nullptr, BellLine::chimes, nullptr, Fill::snare_roll, false},
    {verse, Drums::full, BassLine::octaves, ArpLine::leading, nullptr, BellLine::none, nullptr, Fill::none, true},  // the loop
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_call, BellLine::none, nullptr, Fill::none, false},
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_answer, BellLine::none, nullptr, Fill::toms, false},
    {bridge_one, Drums::full, BassLine::gallop, ArpLine::stabs, &bridge_rise, BellLine::none, nullptr, Fill::none, true},
    {bridge_two, Drums::full, BassLine::gallop, ArpLine::stabs, &bridge_peak, BellLine::none, nullptr, Fill::snare_roll, false},
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_call, BellLine::doubling, &hook_call, Fill::none, true},
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_answer, BellLine::doubling, &hook_answer, Fill::toms, false},
    {verse, Drums::none, BassLine::held, ArpLine::none, nullptr, BellLine::melody, &hook_call, Fill::none, true},
    {verse, Drums::build, BassLine::held, ArpLine::none, nullptr, BellLine::melody, &hook_answer, Fill::none, false},
    {bridge_one, Drums::full, BassLine::gallop, ArpLine::stabs, &bridge_rise, BellLine::counter, nullptr, Fill::none, true},
    {bridge_two, Drums::full, BassLine::gallop, ArpLine::stabs, &bridge_peak, BellLine::counter, nullptr, Fill::snare_roll, false},
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_call_lead_in, BellLine::doubling, &hook_call_lead_in, Fill::none, true},
    {verse, Drums::full, BassLine::octaves, ArpLine::backing, &hook_answer_high, BellLine::doubling, &hook_answer_high, Fill::toms, false},
    {verse, Drums::full, BassLine::octaves, ArpLine::leading, nullptr, BellLine::chimes, nullptr, Fill::snare_roll, false},
}};

// The score and what still sounds from one section into the next.
class Song {
 public:
  Song() : score_(channel_count, static_cast<int>(sections.size()) * section_rows) {}
  const Score& score() const { return score_; }

  // A note at `volume` (0..64 before the channel's gain). Rows past the song's end are dropped.
  void play(Channel channel, int row, uint8_t note, Instrument instrument, int volume,
            uint8_t effect = 0, uint8_t param = 0) {
    if (row >= score_.rows()) return;
    if (volume < 0 || volume > 64 || note < 1 || note > 96) throw std::logic_error("note or volume out of range");
    const uint8_t pan = channel_mix[channel].pan;
    if (pan != channel_mix[home_channel[instrument - 1]].pan) {
      if (effect != 0 || param != 0) throw std::logic_error("a note away from home needs the effect column");
      effect = effect_panning;
      param = pan;
    }
    XmCell& cell = score_.cell(channel, row);
    cell = {note, instrument, static_cast<uint8_t>(0x10 + volume * channel_mix[channel].gain / 64), effect, param};
  }
  void effect(Channel channel, int row, uint8_t effect, uint8_t param) {
    XmCell& cell = score_.cell(channel, row);
    cell.effect = effect;
    cell.param = param;
  }
  void key_off(Channel channel, int row) {
    if (row < score_.rows()) score_.cell(channel, row) = {xm_key_off};
  }

  std::array<uint8_t, 3> pad_voices{};  // the notes the pad holds
  bool lead_sounding = false;

 private:
  Score score_;
};

void write_drums(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const bool fill_bar = bar == section_bars - 1 && section.fill != Fill::none;
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      const bool beat = step % 4 == 0, offbeat = step % 4 == 2;
      switch (section.drums) {
        case Drums::none:
          break;
        case Drums::hats_only:
          if (bar >= 2 && step % 2 == 0) song.play(hat_ch, row, drum_note, closed_hat, 14 + (bar - 2) * 8 + (beat ? 6 : 0));
          break;
        case Drums::groove_in:
          if (beat) song.play(kick_ch, row, drum_note, kick, 60);
          if (offbeat && bar >= 2) {
            song.play(hat_ch, row, drum_note, open_hat, 28);
          } else {
            song.play(hat_ch, row, drum_note, closed_hat, beat ? 24 : offbeat ? 18 : 12);
          }
          break;
        case Drums::full:
          // A tom fill takes the place of the kick for its half bar.
          if (beat && !(fill_bar && section.fill == Fill::toms && step >= 8)) song.play(kick_ch, row, drum_note, kick, 64);
          if (step == 4 || step == 12) song.play(snare_ch, row, drum_note, snare, 60);
          if (step == 14 && bar % 2 == 1 && !fill_bar) song.play(snare_ch, row, drum_note, snare, 18);
          if (offbeat) {
            song.play(hat_ch, row, drum_note, open_hat, 34);
          } else {
            song.play(hat_ch, row, drum_note, closed_hat, beat ? 30 : 20);
          }
          break;
        case Drums::build:
          song.play(hat_ch, row, drum_note, closed_hat, 8 + (bar * bar_rows + step) * 24 / section_rows);
          if (bar >= 2 && beat) song.play(kick_ch, row, drum_note, kick, 44 + bar * 6);
          if (bar == 2 && step % 2 == 0) song.play(snare_ch, row, drum_note, snare, 20 + step);
          if (bar == 3) song.play(snare_ch, row, drum_note, snare, 28 + step * 2);
          break;
      }
      if (!fill_bar || step < 8) continue;
      if (section.fill == Fill::snare_roll) song.play(snare_ch, row, drum_note, snare, 28 + (step - 8) * 5);
      if (section.fill == Fill::toms && step % 2 == 0) {
        constexpr std::array<uint8_t, 4> tom_notes = {note_of("G-5"), note_of("E-5"), note_of("C-5"), note_of("A-4")};
        song.play(fx_ch, row, tom_notes[(step - 8) / 2], kick, 50);
      }
    }
  }
  if (section.crash) song.play(fx_ch, start, drum_note, crash, 52);
}

void write_bass(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const uint8_t root = section.chords[bar].root;
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      switch (section.bass) {
        case BassLine::none:
          break;
        case BassLine::held:
          if (step == 0) song.play(bass_ch, row, root + 12, bass, 50);
          break;
        case BassLine::octaves:
          if (step % 2 == 0) song.play(bass_ch, row, root + (step % 4 == 2 ? 12 : 0), bass, step % 4 == 0 ? 56 : 46);
          break;
        case BassLine::gallop:
          if (step % 4 != 1) song.play(bass_ch, row, root + (step == 14 ? 12 : 0), bass, step % 4 == 0 ? 56 : 42);
          break;
      }
    }
  }
}

// Only the voices whose note changes are struck again, so common tones ring on.
void write_pad(Song& song, const Section& section, int start) {
  constexpr std::array<Channel, 3> voices = {pad_low_ch, pad_mid_ch, pad_high_ch};
  for (int bar = 0; bar < section_bars; ++bar) {
    for (int v = 0; v < 3; ++v) {
      const uint8_t note = section.chords[bar].voicing[v];
      if (song.pad_voices[v] == note) continue;
      song.play(voices[v], start + bar * bar_rows, note, pad, 40);
      song.pad_voices[v] = note;
    }
  }
}

void write_arp(Song& song, const Section& section, int start) {
  if (section.arp == ArpLine::none) return;
  for (int bar = 0; bar < section_bars; ++bar) {
    const Chord& chord = section.chords[bar];
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      const int accent = step % 4 == 0 ? 44 : step % 2 == 0 ? 34 : 26;
      if (section.arp == ArpLine::stabs) {
        if (step % 4 == 2) song.play(arp_ch, row, chord.arp_note + 12, arp, 34, effect_arpeggio, chord.arp_shape);
        if (step % 4 == 3) song.effect(arp_ch, row, effect_arpeggio, chord.arp_shape);
      } else {
        const int volume = section.arp == ArpLine::leading ? accent : accent * 11 / 20;
        song.play(arp_ch, row, chord.arp_note, arp, volume, effect_arpeggio, chord.arp_shape);
      }
    }
  }
}

// The lead and its echo, a dotted eighth later, softer and on the other side.
void write_lead(Song& song, const Section& section, int start) {
  if (!section.lead) {
    if (song.lead_sounding) {
      song.key_off(lead_ch, start);
      song.key_off(echo_ch, start + echo_delay);
    }
    song.lead_sounding = false;
    return;
  }
  for (int bar = 0; bar < section_bars; ++bar) {
    const std::vector<uint8_t> steps = parse_steps((*section.lead)[bar]);
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      if (steps.at(step) == xm_key_off) {
        song.key_off(lead_ch, row);
        song.key_off(echo_ch, row + echo_delay);
      } else if (steps[step]) {
        const int volume = step % 4 == 0 ? 54 : 48;
        song.play(lead_ch, row, steps[step], lead, volume);
        song.play(echo_ch, row + echo_delay, steps[step], lead, volume * 2 / 5);
      }
    }
  }
  song.lead_sounding = true;
}

void write_bells(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const std::array<uint8_t, 3>& voicing = section.chords[bar].voicing;
    const std::vector<uint8_t> steps =
        section.bell_phrase ? parse_steps((*section.bell_phrase)[bar]) : std::vector<uint8_t>(bar_rows);
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      switch (section.bell) {
        case BellLine::none:
          break;
        case BellLine::chimes: {
          constexpr std::array<int, bar_rows> voice = {2, -1, -1, 1, -1, -1, 0, -1, -1, -1, 1, -1, 2, -1, -1, -1};
          constexpr std::array<int, bar_rows> level = {40, 0, 0, 30, 0, 0, 26, 0, 0, 0, 22, 0, 18, 0, 0, 0};
          if (voice[step] >= 0) song.play(bell_ch, row, voicing[voice[step]] + 12, bell, level[step]);
          break;
        }
        case BellLine::melody:
        case BellLine::doubling:
          // A bell rings out by itself: key-offs are left to the lead.
          if (steps.at(step) && steps[step] != xm_key_off) {
            const int volume = section.bell == BellLine::melody ? (step % 4 == 0 ? 44 : 38) : (step % 4 == 0 ? 20 : 17);
            song.play(bell_ch, row, steps[step] + 12, bell, volume);
          }
          break;
        case BellLine::counter:
          if (step % 2 == 0) {
            constexpr std::array<int, 4> order = {0, 1, 2, 1};
            song.play(bell_ch, row, voicing[order[step / 2 % 4]] + 24, bell, step % 4 == 0 ? 18 : 15);
          }
          break;
      }
    }
  }
}

}  // namespace

XmModule compose_music() {
  Song song;
  for (size_t i = 0; i < sections.size(); ++i) {
    const Section& section = sections[i];
    const int start = static_cast<int>(i) * section_rows;
    write_drums(song, section, start);
    write_bass(song, section, start);
    write_pad(song, section, start);
    write_arp(song, section, start);
    write_lead(song, section, start);
    write_bells(song, section, start);
  }
  XmModule module;
  module.name = "people2";
  module.tracker = "vantre-assets";
  module.channels = channel_count;
  module.speed = 6;
  module.bpm = 125;
  module.restart = restart_section;
  song.score().cut(section_rows, module.patterns, module.orders);
  module.instruments = {make_kick(), make_snare(), make_closed_hat(), make_open_hat(), make_crash(),
                        make_bass(),  make_pad(),   make_lead(),       make_arp(),      make_bell()};
  for (int i = 0; i < instrument_count; ++i) {
    module.instruments[i].sample.panning = channel_mix[home_channel[i]].pan;
  }
  return module;
}

std::vector<uint8_t> make_music_xm() { return write_xm(compose_music()); }
