#pragma once
// A thread's reads of the BIOS tick word, driven by explicit machine times.
//
// A read that gives the same value as the previous two sleeps until the next tick and then
// gives the value it read: a wait loop wakes once a tick and ends on the tick it waits for.
// The first repeat returns at once, so that a wait begun right after another read of the word
// (wait_ticks(0) after wait_ticks(1)) does not sleep before it has begun.
#include <cstdint>

class TickPoll {
 public:
  struct Read {
    uint16_t word;    // the value the read gives
    bool wait;        // the caller sleeps until wake_at before the read returns
    int64_t wake_at;  // the next tick
  };

  // A read at machine time `now`.
  Read read(int64_t now);

 private:
  int previous_ = -1;  // the value of the previous read; none yet
  int repeats_ = 0;    // reads in a row since the value last changed
};
