/*
 * Turns terminal bytes into key codes with a small state machine that keeps its place between
 * calls, so a sequence may arrive split over several feeds. Time comes only from the caller, who
 * has to call expire once deadline has passed for a lone ESC to come out when no more bytes
 * follow.
 */
#include "host/native/key_sequences.h"

#include "pc/hardware.h"

namespace {

constexpr uint8_t esc = esc_key;

bool is_parameter(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }  // also intermediates
bool is_final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeySequences::feed(const uint8_t* bytes, size_t count, int64_t now, std::deque<int>& keys) {
  for (size_t i = 0; i < count; ++i) {
    // Settled before each byte, so a '[' coming 60 ms after an ESC is a plain '[' behind the Esc
    // key.
    expire(now, keys);
    take(bytes[i], keys);
    // The wait runs from the latest ESC; parameter bytes do not extend it.
    if (bytes[i] == esc && state_ == State::escape) escape_at_ = now;
  }
}

void KeySequences::take(uint8_t byte, std::deque<int>& keys) {
  switch (state_) {
    case State::ground:
      if (byte == esc) {
        state_ = State::escape;
      } else {
        keys.push_back(byte);
      }
      return;
    case State::escape:
      if (byte == '[') {
        state_ = State::bracket;
      } else if (byte == 'O') {
        state_ = State::single;
      } else {
        keys.push_back(esc);  // the Esc key, then this byte on its own
        state_ = State::ground;
        take(byte, keys);
      }
      return;
    case State::bracket:
      if (is_parameter(byte)) return;
      state_ = State::ground;
      if (!is_final(byte)) take(byte, keys);  // not a sequence after all: the byte counts
      return;
    case State::single:
      state_ = State::ground;
      return;
  }
}

void KeySequences::expire(int64_t now, std::deque<int>& keys) {
  if (now < deadline()) return;
  if (state_ == State::escape) keys.push_back(esc);
  state_ = State::ground;
}

int64_t KeySequences::deadline() const {
  return state_ == State::ground ? no_deadline : escape_at_ + escape_wait_ns;
}
