/*
 * Counts equal tick words in a row: for 7, 7, 7 the third read waits.
 */
#include "pc/tick_poll.h"

#include "pc/bios.h"

TickPoll::Read TickPoll::read(int64_t now) {
  const uint16_t word = bios_tick_word_at(now);
  repeats_ = word == previous_ ? repeats_ + 1 : 0;
  previous_ = word;
  return {word, repeats_ > 1, bios_next_tick(now)};
}
