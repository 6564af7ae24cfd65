/*
 * Turns step text into note numbers and reduces a finished song grid to its distinct patterns plus
 * the order list that replays it.
 */
#include "music/score.h"

#include <algorithm>

std::vector<uint8_t> parse_steps(std::string_view text) {
  std::vector<uint8_t> steps;
  for (size_t at = 0; at < text.size(); at += 4) {
    const std::string_view token = text.substr(at, 3);
    // One trailing space passes, since the loop then ends, but two leave a short token and throw;
    // empty text gives no steps.
    if (token.size() != 3 || (at + 3 < text.size() && text[at + 3] != ' ')) {
      throw std::invalid_argument("steps are three characters apart by one space");
    }
    steps.push_back(token == "..." ? 0 : token == "^^^" ? xm_key_off : note_of(token));
  }
  return steps;
}

XmCell& Score::cell(int channel, int row) {
  if (channel < 0 || channel >= channels_ || row < 0 || row >= rows_) throw std::out_of_range("no such cell");
  return cells_[static_cast<size_t>(row) * channels_ + channel];
}

void Score::cut(int pattern_rows, std::vector<XmPattern>& patterns, std::vector<uint8_t>& orders) const {
  if (pattern_rows < 1 || rows_ % pattern_rows != 0)
    throw std::invalid_argument("score is not whole patterns");
  patterns.clear();
  orders.clear();
  const size_t pattern_cells = static_cast<size_t>(pattern_rows) * channels_;
  // For patterns A, B, A this stores A and B and the orders 0, 1, 0.
  for (size_t first = 0; first < cells_.size(); first += pattern_cells) {
    XmPattern pattern{pattern_rows, {cells_.begin() + first, cells_.begin() + first + pattern_cells}};
    auto same = std::find(patterns.begin(), patterns.end(), pattern);
    // insert may move the storage, so its returned iterator replaces the old one.
    if (same == patterns.end()) same = patterns.insert(patterns.end(), std::move(pattern));
    orders.push_back(static_cast<uint8_t>(same - patterns.begin()));
  }
}
