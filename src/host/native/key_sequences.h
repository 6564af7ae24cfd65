#pragma once
// The terminal's bytes as key codes, on an explicit clock. A key that sends no character
// (arrows, function keys) arrives as an escape sequence, ESC '[' parameters and a final byte,
// or ESC 'O' and one byte; such a key has no code, as in the window. A lone ESC is the Esc
// key: an ESC that nothing follows within escape_wait_ns of its arrival. A sequence left
// unfinished for that long is dropped.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>

class KeySequences {
 public:
  static constexpr int64_t escape_wait_ns = 50'000'000;
  static constexpr int64_t no_deadline = std::numeric_limits<int64_t>::max();

  // Takes `count` bytes that arrived at time `now` (ns); finished keys go to the back of `keys`.
  void feed(const uint8_t* bytes, size_t count, int64_t now, std::deque<int>& keys);
  // Settles at time `now` what has waited its time: a lone ESC becomes the Esc key.
  void expire(int64_t now, std::deque<int>& keys);
  // When the bytes waiting settle, or no_deadline when none wait.
  int64_t deadline() const;

 private:
  enum class State { ground, escape, bracket, single };  // after ESC; ESC '['; ESC 'O'
  void take(uint8_t byte, std::deque<int>& keys);

  State state_ = State::ground;
  int64_t escape_at_ = 0;  // when the ESC of the sequence under way arrived
};
