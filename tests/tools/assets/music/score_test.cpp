/*
 * Checks the path from text to patterns: note names become numbers, step strings become rows of
 * notes, and a Score is cut into patterns and an order list. Malformed input must throw instead of
 * yielding a wrong note.
 */
#include "music/score.h"

#include <gtest/gtest.h>

#include <string>

TEST(NoteNames, NameTheTrackerNotes) {
  // A number is 12 * octave + semitone + 1, so A-4 is 48 + 9 + 1 = 58. C-8 would give 97, one past
  // the last note.
  const struct {
    const char* name;
    int note;
  } cases[] = {{"C-0", 1}, {"C#0", 2}, {"B-3", 48}, {"C-4", 49}, {"A-4", 58}, {"G#5", 69}, {"B-7", 96}};
  for (const auto& c : cases) EXPECT_EQ(note_of(c.name), c.note) << c.name;
  for (const char* bad : {"E#4", "B#4", "H-4", "C-8", "C4", "c-4", "--4", "C-4 "}) {
    EXPECT_THROW(note_of(bad), std::invalid_argument) << bad;
  }
}

TEST(Steps, ReadNotesRestsAndKeyOffs) {
  EXPECT_EQ(parse_steps("A-4 ... ^^^ C#5"), (std::vector<uint8_t>{58, 0, xm_key_off, 62}));
  // Steps are three characters wide with exactly one space between them.
  for (const char* bad : {"A-4  ...", "A-4...", "A-4 ..", "A-4 X-4"}) {
    EXPECT_THROW(parse_steps(bad), std::invalid_argument) << bad;
  }
}

TEST(Score, CutsIntoPatternsWritingRepeatsOnce) {
  Score score(2, 6);
  score.cell(1, 0) = {note_of("C-4"), 1, 0x50};
  score.cell(1, 4) = {note_of("C-4"), 1, 0x50};  // rows 4-5 repeat rows 0-1
  score.cell(0, 3) = {xm_key_off};
  std::vector<XmPattern> patterns;
  std::vector<uint8_t> orders;
  score.cut(2, patterns, orders);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(orders, (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(patterns[0].rows, 2);
  EXPECT_EQ(patterns[0].cells[1].note, note_of("C-4"));
  EXPECT_EQ(patterns[1].cells[2].note, xm_key_off);  // channel 0 of the pattern's second row
  // Six rows do not divide into patterns of four.
  EXPECT_THROW(score.cut(4, patterns, orders), std::invalid_argument);
  EXPECT_THROW(score.cell(2, 0), std::out_of_range);
  EXPECT_THROW(score.cell(0, 6), std::out_of_range);
}
