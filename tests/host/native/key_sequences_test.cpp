// The terminal's bytes as keys on an explicit clock: what arrives when, and what the console
// has taken by a given time. Times in ms; the wait for a lone ESC is 50 ms.
#include "host/native/key_sequences.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int64_t ms = 1'000'000;

struct Arrival {
  int64_t at_ms;
  std::string bytes;
};

TEST(KeySequences, TellsTheEscKeyFromTheSequencesOfOtherKeys) {
  const struct {
    const char* name;
    std::vector<Arrival> arrivals;
    int64_t settled_at_ms;  // when the console looks
    std::vector<int> keys;
    int64_t deadline_ms;  // what still waits then, -1 for nothing
  } cases[] = {
      {"plain keys", {{0, "ab\r"}}, 0, {'a', 'b', 13}, -1},
      {"lone Esc, not yet", {{0, "\x1b"}}, 49, {}, 50},
      {"lone Esc at its time", {{0, "\x1b"}}, 50, {27}, -1},
      {"arrow in one read", {{0, "\x1b[A"}}, 100, {}, -1},
      {"arrow split over reads", {{0, "\x1b"}, {30, "[A"}}, 100, {}, -1},
      {"arrow split after its bracket", {{0, "\x1b["}, {49, "A"}}, 100, {}, -1},
      {"Esc, then a key too late to begin a sequence", {{0, "\x1b"}, {50, "[A"}}, 100,
       {27, '[', 'A'}, -1},
      {"function key with parameters", {{0, "\x1b[15~x"}}, 0, {'x'}, -1},
      {"keypad key", {{0, "\x1bOPq"}}, 0, {'q'}, -1},
      {"Esc then a letter: both", {{0, "\x1bx"}}, 0, {27, 'x'}, -1},
      {"two Escs", {{0, "\x1b\x1b"}}, 0, {27}, 50},
      {"two Escs, later", {{0, "\x1b"}, {20, "\x1b"}}, 69, {27}, 70},
      {"sequence cut by a control byte", {{0, "\x1b[1\r"}}, 0, {13}, -1},
      {"unfinished sequence dropped at its time", {{0, "\x1b[1;5"}}, 50, {}, -1},
      {"keys after a dropped sequence", {{0, "\x1b[1"}, {60, "z"}}, 60, {'z'}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeySequences sequences;
    std::deque<int> keys;
    for (const Arrival& arrival : c.arrivals) {
      sequences.feed(reinterpret_cast<const uint8_t*>(arrival.bytes.data()), arrival.bytes.size(),
                     arrival.at_ms * ms, keys);
    }
    sequences.expire(c.settled_at_ms * ms, keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), c.keys);
    EXPECT_EQ(sequences.deadline(),
              c.deadline_ms < 0 ? KeySequences::no_deadline : c.deadline_ms * ms);
  }
}

}  // namespace
