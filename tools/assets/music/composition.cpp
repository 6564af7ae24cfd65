// The song: a four-to-the-floor tune in A minor at 125 BPM, sixteen sections of four bars.
// An intro of pad and bells builds into the groove (where the song loops back to), the hook
// twice, a bridge, the hook with bells, a breakdown that builds back, the bridge again, the
// hook with a lead-in, and a turnaround.
#include <array>
#include <stdexcept>
#include <string_view>

#include "music/instruments.h"
#include "music/music.h"
#include "music/score.h"
#include "music/xm_writer.h"

namespace {

// clang-format off
enum Channel {
  // The order is shared with channel_mix, which is indexed by these values, and channel_count
  // gives the score its width, so a new channel needs a row in that table at the same place.
  kick_ch, snare_ch, hat_ch, bass_ch, pad_low_ch, pad_mid_ch, pad_high_ch, lead_ch, echo_ch, arp_ch, bell_ch,
  fx_ch, channel_count
};
// clang-format on

// Where each channel sits (panning 0..255) and how loud (a gain in 64ths on every volume).
struct ChannelMix {
  uint8_t pan;
  // 64 leaves a volume as it is and 32 halves it: the pad's 40 becomes 20.
  int gain;
};
constexpr std::array<ChannelMix, channel_count> channel_mix = {{
    {0x80, 60},  // kick
    {0x94, 64},  // snare
    {0x5C, 60},  // hats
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

// Numbers start at 1 because 0 in an XM cell means no instrument. The order must match both
// home_channel and the instrument list in compose_music, which are indexed by number minus one.
enum Instrument : uint8_t { kick = 1, snare, closed_hat, open_hat, crash, bass, pad, lead, arp, bell };
constexpr int instrument_count = bell;
// The channel whose panning each instrument carries itself; on any other channel a note
// sets that channel's panning with effect 8xx.
constexpr std::array<Channel, instrument_count> home_channel = {
    kick_ch, snare_ch, hat_ch, hat_ch, fx_ch, bass_ch, pad_mid_ch, lead_ch, arp_ch, bell_ch};

// A row is a sixteenth note, so steps 0, 4, 8 and 12 of a bar are its beats.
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
  // The high digit is the first interval in semitones and the low digit the second: 0x37 adds a
  // minor third and a fifth, 0x47 a major third and a fifth.
  uint8_t arp_shape;  // arpeggio parameter: the two intervals above arp_note
};

// clang-format off
constexpr Chord a_minor {note_of("A-1"), {note_of("A-3"), note_of("C-4"), note_of("E-4")}, note_of("A-4"), 0x37};
// The voicings are inverted to stay close together. From A minor to F major the voices A-3 and C-4
// stay and just the top one moves from E-4 to F-4, so write_pad strikes a single note.
constexpr Chord f_major {note_of("F-1"), {note_of("A-3"), note_of("C-4"), note_of("F-4")}, note_of("F-4"), 0x47};
constexpr Chord c_major {note_of("C-2"), {note_of("G-3"), note_of("C-4"), note_of("E-4")}, note_of("C-5"), 0x47};
constexpr Chord g_major {note_of("G-1"), {note_of("G-3"), note_of("B-3"), note_of("D-4")}, note_of("G-4"), 0x47};
constexpr Chord e_minor {note_of("E-2"), {note_of("G-3"), note_of("B-3"), note_of("E-4")}, note_of("E-4"), 0x37};
constexpr Chord e_major {note_of("E-2"), {note_of("G#3"), note_of("B-3"), note_of("E-4")}, note_of("E-4"), 0x47};
// clang-format on

using Progression = std::array<Chord, section_bars>;
// One chord to a bar; the writers index a progression by bar number.
constexpr Progression verse = {a_minor, f_major, c_major, g_major};
constexpr Progression bridge_one = {f_major, g_major, e_minor, a_minor};
constexpr Progression bridge_two = {f_major, g_major, a_minor, e_major};

using Phrase = std::array<std::string_view, section_bars>;
// Sixteen entries, one per row of the bar: a note, "..." to let the last one ring, or "^^^" for a
// key-off. The writers read sixteen steps from a parsed bar with at(), so a shorter result throws.
constexpr std::string_view hook_opening = "A-4 ... ... E-5 ... ... D-5 ... C-5 ... B-4 ... C-5 ... E-5 ...";
constexpr Phrase hook_call = {
    hook_opening,
    "F-5 ... ... ... ... ... E-5 ... C-5 ... ... ... A-4 ... C-5 ...",
    "E-5 ... ... G-5 ... ... E-5 ... D-5 ... C-5 ... D-5 ... E-5 ...",
    "D-5 ... ... ... ... ... B-4 ... G-4 ... ... ... ^^^ ... ... ...",
};
// Differs from hook_call in the end of its last bar, where A-4 and B-4 replace the key-off and
// lead up into the next phrase.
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
// Ends on a note with no key-off; the section after it has no lead, and write_lead then releases
// the note at that section's start.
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
// Fits bridge_two: the G#5 of the last bar is the major third of its closing E major chord.
constexpr Phrase bridge_peak = {
    "A-5 ... ... ... ... ... G-5 ... F-5 ... G-5 ... A-5 ... C-6 ...",
    "B-5 ... ... ... ... ... A-5 ... G-5 ... ... ... D-5 ... G-5 ...",
    "E-5 ... ... ... ... ... C-5 ... A-4 ... ... ... C-5 ... E-5 ...",
    "G#5 ... ... ... ... ... ... ... B-5 ... ... ... G#5 ... E-5 ...",
};

enum Drums { no_drums, hats_only, groove_in, full_kit, build_up };
enum BassLine { no_bass, held_bass, octave_bass, gallop_bass };
enum ArpLine { no_arp, arp_leading, arp_backing, arp_stabs };
// bell_melody and bell_doubling play the section's bell_phrase at different volumes; chimes and
// bell_counter take their notes from the chord instead.
enum BellLine { no_bells, chimes, bell_melody, bell_doubling, bell_counter };
enum Fill { no_fill, snare_roll, tom_fill };

// One row of the arrangement table. The write_ functions each read the fields for their own
// channels, so a part can be changed here without touching the others.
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

// The song in order, one section per pattern: chords, drums, bass, arpeggio, lead, bells and
// the phrase they play, the fill in the last bar, and a crash on the first beat.
constexpr int restart_section = 2;  // the loop starts after the two sections of intro
// clang-format off
constexpr std::array<Section, 16> sections = {{
    {verse,      hats_only, no_bass,     no_arp,      nullptr,            chimes,        nullptr,            no_fill,    false},
    {verse,      groove_in, octave_bass, no_arp,      nullptr,            chimes,        nullptr,            snare_roll, false},
    {verse,      full_kit,  octave_bass, arp_leading, nullptr,            no_bells,      nullptr,            no_fill,    true},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_call,         no_bells,      nullptr,            no_fill,    false},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_answer,       no_bells,      nullptr,            tom_fill,   false},
    {bridge_one, full_kit,  gallop_bass, arp_stabs,   &bridge_rise,       no_bells,      nullptr,            no_fill,    true},
    {bridge_two, full_kit,  gallop_bass, arp_stabs,   &bridge_peak,       no_bells,      nullptr,            snare_roll, false},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_call,         bell_doubling, &hook_call,         no_fill,    true},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_answer,       bell_doubling, &hook_answer,       tom_fill,   false},
    {verse,      no_drums,  held_bass,   no_arp,      nullptr,            bell_melody,   &hook_call,         no_fill,    true},
    {verse,      build_up,  held_bass,   no_arp,      nullptr,            bell_melody,   &hook_answer,       no_fill,    false},
    {bridge_one, full_kit,  gallop_bass, arp_stabs,   &bridge_rise,       bell_counter,  nullptr,            no_fill,    true},
    {bridge_two, full_kit,  gallop_bass, arp_stabs,   &bridge_peak,       bell_counter,  nullptr,            snare_roll, false},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_call_lead_in, bell_doubling, &hook_call_lead_in, no_fill,    true},
    {verse,      full_kit,  octave_bass, arp_backing, &hook_answer_high,  bell_doubling, &hook_answer_high,  tom_fill,   false},
    {verse,      full_kit,  octave_bass, arp_leading, nullptr,            chimes,        nullptr,            snare_roll, false},
}};
// clang-format on

// The score and what still sounds from one section into the next.
class Song {
 public:
  // Sixteen sections of 64 rows make one continuous score of 1024 rows, so parts can write across
  // a section boundary; it is cut into patterns at the end.
  Song() : score_(channel_count, static_cast<int>(sections.size()) * section_rows) {}
  const Score& score() const { return score_; }

  // A note at `volume` (0..64 before the channel's gain). Rows past the song's end are dropped.
  void play(Channel channel, int row, uint8_t note, Instrument instrument, int volume, uint8_t effect = 0,
            uint8_t param = 0) {
    // The lead's echo lands three rows late and may pass the end. This test comes before the range
    // check, so a dropped note is not validated.
    if (row >= score_.rows()) return;
    // XM notes run from 1 to 96; the value after them is the key-off, which has to go through
    // key_off() instead.
    if (volume < 0 || volume > 64 || note < 1 || note > 96)
      throw std::logic_error("note or volume out of range");
    const uint8_t pan = channel_mix[channel].pan;
    // Positions are compared, not channels. The outer pad voices, the lead's echo and the toms
    // differ from their instrument's home position and so get an 8xx effect.
    if (pan != channel_mix[home_channel[instrument - 1]].pan) {
      // A cell has one effect column, so panning would silently replace an effect the caller asked
      // for. The parameter is tested too because arpeggio is effect 0.
      if (effect != 0 || param != 0) throw std::logic_error("a note away from home needs the effect column");
      effect = effect_panning;
      param = pan;
    }
    XmCell& cell = score_.cell(channel, row);
    // The XM volume column sets volumes 0 to 64 with 0x10 to 0x50. An echo at 19 with gain 56
    // gives 19 * 56 / 64 = 16, stored as 0x20. The whole cell is replaced, so the last note
    // written to a row wins.
    cell = {note, instrument, static_cast<uint8_t>(0x10 + volume * channel_mix[channel].gain / 64), effect,
            param};
  }
  // Changes the effect column and leaves the note and volume in place. The row is not checked
  // against the song's end as in play(), so callers must stay inside the song.
  void effect(Channel channel, int row, uint8_t effect, uint8_t param) {
    XmCell& cell = score_.cell(channel, row);
    cell.effect = effect;
    cell.param = param;
  }
  // Replaces the whole cell, dropping any note already there. Rows past the end are ignored, as
  // the echo's late key-offs need.
  void key_off(Channel channel, int row) {
    if (row < score_.rows()) score_.cell(channel, row) = {xm_key_off};
  }

  // Starts as zeros, which match no note, so the first bar strikes all three voices. The values
  // carry over from section to section.
  std::array<uint8_t, 3> pad_voices{};  // the notes the pad holds
  // Set by write_lead after a section with a phrase, even one ending in a key-off, and cleared in
  // the next section where the lead rests.
  bool lead_sounding = false;

 private:
  Score score_;
};

// Walks the section row by row, writes the pattern for the chosen style, then lays the fill over
// the second half of the last bar.
void write_drums(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const bool fill_bar = bar == section_bars - 1 && section.fill != no_fill;
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      // Beats are steps 0, 4, 8 and 12; offbeats are steps 2, 6, 10 and 14.
      const bool beat = step % 4 == 0, offbeat = step % 4 == 2;
      switch (section.drums) {
        case no_drums:
          break;
        case hats_only:
          // Silent for two bars, then eighth notes that grow louder: 20 on the beat and 14 off it
          // in the third bar, 28 and 22 in the fourth.
          if (bar >= 2 && step % 2 == 0)
            song.play(hat_ch, row, drum_note, closed_hat, 14 + (bar - 2) * 8 + (beat ? 6 : 0));
          break;
        case groove_in:
          if (beat) song.play(kick_ch, row, drum_note, kick, 60);
          // From the third bar an open hat replaces the closed one on the offbeat. Both use the
          // hat channel, so the closed hat on the next row cuts the open one short.
          if (offbeat && bar >= 2) {
            song.play(hat_ch, row, drum_note, open_hat, 28);
          } else {
            song.play(hat_ch, row, drum_note, closed_hat, beat ? 24 : offbeat ? 18 : 12);
          }
          break;
        case full_kit:
          // A tom fill takes the place of the kick for its half bar.
          if (beat && !(fill_bar && section.fill == tom_fill && step >= 8))
            song.play(kick_ch, row, drum_note, kick, 64);
          if (step == 4 || step == 12) song.play(snare_ch, row, drum_note, snare, 60);
          // A soft ghost note before the second and fourth bars end, left out where a fill takes
          // over.
          if (step == 14 && bar % 2 == 1 && !fill_bar) song.play(snare_ch, row, drum_note, snare, 18);
          if (offbeat) {
            song.play(hat_ch, row, drum_note, open_hat, 34);
          } else {
            song.play(hat_ch, row, drum_note, closed_hat, beat ? 30 : 20);
          }
          break;
        case build_up:
          // Rises evenly over the section's 64 rows, from 8 on the first to 8 + 63 * 24 / 64 = 31
          // on the last.
          song.play(hat_ch, row, drum_note, closed_hat, 8 + (bar * bar_rows + step) * 24 / section_rows);
          if (bar >= 2 && beat) song.play(kick_ch, row, drum_note, kick, 44 + bar * 6);
          // Eighth notes from 20 to 34 in the third bar, then sixteenths from 28 to 58 in the
          // fourth.
          if (bar == 2 && step % 2 == 0) song.play(snare_ch, row, drum_note, snare, 20 + step);
          if (bar == 3) song.play(snare_ch, row, drum_note, snare, 28 + step * 2);
          break;
      }
      if (!fill_bar || step < 8) continue;
      // Runs from 28 at step 8 to 63 at step 15, just under the limit of 64 in play(). It comes
      // after the switch so that it overwrites the full kit's snare at step 12.
      if (section.fill == snare_roll) song.play(snare_ch, row, drum_note, snare, 28 + (step - 8) * 5);
      if (section.fill == tom_fill && step % 2 == 0) {
        constexpr std::array<uint8_t, 4> tom_notes = {note_of("G-5"), note_of("E-5"), note_of("C-5"),
                                                      note_of("A-4")};
        // The toms are the kick sample played at higher, falling notes. Steps 8, 10, 12 and 14
        // select entries 0 to 3.
        song.play(fx_ch, row, tom_notes[(step - 8) / 2], kick, 50);
      }
    }
  }
  // Shares a channel with the toms without a clash, since those start at step 8 of the last bar.
  if (section.crash) song.play(fx_ch, start, drum_note, crash, 52);
}

// Plays the root of each bar's chord in the section's rhythm. Notes carry no key-off; the next one
// on the channel takes over.
void write_bass(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const uint8_t root = section.chords[bar].root;
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      switch (section.bass) {
        case no_bass:
          break;
        case held_bass:
          // One note a bar, an octave above the stored root.
          if (step == 0) song.play(bass_ch, row, root + 12, bass, 50);
          break;
        case octave_bass:
          // Eighth notes alternating root and octave, for example A-1 on the beat and A-2 on the
          // offbeat.
          if (step % 2 == 0)
            song.play(bass_ch, row, static_cast<uint8_t>(root + (step % 4 == 2 ? 12 : 0)), bass, step % 4 == 0 ? 56 : 46);
          break;
        case gallop_bass:
          // Leaving out the second sixteenth of each beat gives one long and two short notes. Step
          // 14 jumps an octave to lead into the next bar.
          if (step % 4 != 1)
            song.play(bass_ch, row, static_cast<uint8_t>(root + (step == 14 ? 12 : 0)), bass, step % 4 == 0 ? 56 : 42);
          break;
      }
    }
  }
}

// Only the voices whose note changes are struck again, so common tones ring on.
void write_pad(Song& song, const Section& section, int start) {
  // In the same order as Chord::voicing, low to high.
  constexpr std::array<Channel, 3> voices = {pad_low_ch, pad_mid_ch, pad_high_ch};
  for (int bar = 0; bar < section_bars; ++bar) {
    for (int v = 0; v < 3; ++v) {
      const uint8_t note = section.chords[bar].voicing[v];
      // This also has to hold when the song loops. The last section and the one before the restart
      // both end on G major, so the pad enters the loop from the same chord either way; changing
      // one of them could leave a wrong note ringing.
      if (song.pad_voices[v] == note) continue;
      song.play(voices[v], start + bar * bar_rows, note, pad, 40);
      song.pad_voices[v] = note;
    }
  }
}

// Each note carries the arpeggio effect, which steps the pitch through the root and the two
// intervals tick by tick, so one channel sounds as a chord. The arpeggio plays on its home
// channel, which leaves the effect column free for this.
void write_arp(Song& song, const Section& section, int start) {
  if (section.arp == no_arp) return;
  for (int bar = 0; bar < section_bars; ++bar) {
    const Chord& chord = section.chords[bar];
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      // Accents of 44 on the beat, 34 on the eighth between and 26 on the remaining sixteenths;
      // behind the lead they shrink to 24, 18 and 14.
      const int accent = step % 4 == 0 ? 44 : step % 2 == 0 ? 34 : 26;
      if (section.arp == arp_stabs) {
        if (step % 4 == 2)
          song.play(arp_ch, row, chord.arp_note + 12, arp, 34, effect_arpeggio, chord.arp_shape);
        // The effect lasts for its own row only, so it is repeated here without a new note;
        // otherwise the stab would fall back to its bare root halfway through.
        if (step % 4 == 3) song.effect(arp_ch, row, effect_arpeggio, chord.arp_shape);
      } else {
        // Under the lead the arpeggio moves an octave up, out of its way, and softer.
        const bool leading = section.arp == arp_leading;
        song.play(arp_ch, row, static_cast<uint8_t>(chord.arp_note + (leading ? 0 : 12)), arp, leading ? accent : accent * 11 / 20,
                  effect_arpeggio, chord.arp_shape);
      }
    }
  }
}

// The lead and its echo, a dotted eighth later, softer and on the other side.
void write_lead(Song& song, const Section& section, int start) {
  if (!section.lead) {
    // Releases a lead left over from the section before. The echo's key-off is as late as its
    // notes, so its last note keeps its length.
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
      // Zero steps fall through both branches and leave the cell empty, so the previous note rings
      // on.
      if (steps.at(step) == xm_key_off) {
        song.key_off(lead_ch, row);
        song.key_off(echo_ch, row + echo_delay);
      } else if (steps[step]) {
        const int volume = step % 4 == 0 ? 54 : 48;
        song.play(lead_ch, row, steps[step], lead, volume);
        // Main volumes of 54 and 48 give echoes of 21 and 19. Notes at the end of a section spill
        // into the first three rows of the next, which stay free because that section's own echo
        // starts at row 3.
        song.play(echo_ch, row + echo_delay, steps[step], lead, volume * 2 / 5);
      }
    }
  }
  song.lead_sounding = true;
}

// Chimes: the pad's chord an octave up, falling and fading over the bar.
struct Chime {
  // The row in the bar, the index into the chord's voicing and the volume before the channel's
  // gain.
  int step, voice, level;
};
// Over A minor, once raised an octave, this gives E-5, C-5, A-4, C-5 and E-5.
constexpr std::array<Chime, 5> bar_of_chimes = {
    {{0, 2, 40}, {3, 1, 30}, {6, 0, 26}, {10, 1, 22}, {12, 2, 18}}};

// Takes notes from either the chord's voicing or the bell phrase, raised by an octave or two. The
// bell channel is shared with no other part.
void write_bells(Song& song, const Section& section, int start) {
  for (int bar = 0; bar < section_bars; ++bar) {
    const std::array<uint8_t, 3>& voicing = section.chords[bar].voicing;
    // Without a phrase the bar becomes sixteen zeros, so the phrase styles stay silent instead of
    // reading a null pointer.
    const std::vector<uint8_t> steps =
        section.bell_phrase ? parse_steps((*section.bell_phrase)[bar]) : std::vector<uint8_t>(bar_rows);
    for (int step = 0; step < bar_rows; ++step) {
      const int row = start + bar * bar_rows + step;
      switch (section.bell) {
        case no_bells:
          break;
        case chimes:
          for (const Chime& chime : bar_of_chimes) {
            if (chime.step == step) song.play(bell_ch, row, voicing[chime.voice] + 12, bell, chime.level);
          }
          break;
        case bell_melody:
        case bell_doubling:
          // A bell rings out by itself: key-offs are left to the lead.
          if (steps.at(step) && steps[step] != xm_key_off) {
            const int volume =
                section.bell == bell_melody ? (step % 4 == 0 ? 44 : 38) : (step % 4 == 0 ? 20 : 17);
            // An octave above the written phrase, so that the doubling sits over the lead: A-4
            // becomes A-5.
            song.play(bell_ch, row, steps[step] + 12, bell, volume);
          }
          break;
        case bell_counter:
          if (step % 2 == 0) {
            // Goes low, middle, high, middle in eighth notes, twice a bar. Two octaves up, A minor
            // gives A-5, C-6, E-6, C-6.
            constexpr std::array<int, 4> order = {0, 1, 2, 1};
            song.play(bell_ch, row, voicing[order[step / 2 % 4]] + 24, bell, step % 4 == 0 ? 18 : 15);
          }
          break;
      }
    }
  }
}

}  // namespace

// Fills the score section by section, then cuts it into patterns and adds the instruments.
// Sections must be written in song order because the pad's held notes and the lead's state pass
// from one to the next. Within a section the writers use separate channels, so their order is
// free.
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
  // At 125 BPM a tick lasts 20 ms, so six ticks make a row of 120 ms and four rows a beat of 480
  // ms.
  module.speed = 6;
  module.bpm = 125;
  module.restart = restart_section;
  song.score().cut(section_rows, module.patterns, module.orders);
  // In the order of the Instrument enum, since cells refer to instruments by position, counted
  // from 1.
  module.instruments = {make_kick(), make_snare(), make_closed_hat(), make_open_hat(), make_crash(),
                        make_bass(), make_pad(),   make_lead(),       make_arp(),      make_bell()};
  // Gives each sample the position that play() assumes when it leaves out the panning effect;
  // without this, notes on their home channel would sound in the wrong place.
  for (int i = 0; i < instrument_count; ++i) {
    module.instruments[i].sample.panning = channel_mix[home_channel[i]].pan;
  }
  return module;
}

std::vector<uint8_t> make_music_xm() { return write_xm(compose_music()); }
