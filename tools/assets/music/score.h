#pragma once
// Writing music as a tracker shows it: notes named "C-4" or "G#5", bars as rows of steps, and a
// score of every channel's cells from the first row of the song to the last, cut into
// patterns at the end.
#include <stdexcept>
#include <string_view>
#include <vector>

#include "music/xm_module.h"

// "C-4" is 49, "C#4" 50, "B-7" 96.
constexpr uint8_t note_of(std::string_view name) {
  constexpr std::string_view letters = "C-D-EF-G-A-B";
  const size_t letter =
      name.size() == 3 && name[0] >= 'A' && name[0] <= 'G' ? letters.find(name[0]) : std::string_view::npos;
  if (letter == std::string_view::npos || (name[1] != '-' && name[1] != '#') || name[2] < '0' ||
      name[2] > '7' || (name[1] == '#' && (letter == 4 || letter == 11))) {
    throw std::invalid_argument("not a note name");
  }
  return static_cast<uint8_t>(1 + (name[2] - '0') * 12 + letter + (name[1] == '#' ? 1 : 0));
}

// One step per three-character token, tokens apart by single spaces: a note, "..." for
// nothing and "^^^" for a key-off (0 and xm_key_off in the result).
std::vector<uint8_t> parse_steps(std::string_view text);

class Score {
 public:
  Score(int channels, int rows)
      : channels_(channels), rows_(rows), cells_(static_cast<size_t>(channels) * rows) {}
  int rows() const { return rows_; }
  XmCell& cell(int channel, int row);
  // Patterns of `pattern_rows` rows each, identical ones written once, and the order table
  // that plays them from the first row to the last.
  void cut(int pattern_rows, std::vector<XmPattern>& patterns, std::vector<uint8_t>& orders) const;

 private:
  int channels_;
  int rows_;
  std::vector<XmCell> cells_;  // row by row
};
