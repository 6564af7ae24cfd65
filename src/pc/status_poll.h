#pragma once
// A thread's reads of input status register 1 (0x3DA), driven by explicit machine times.
//
// A read that would give the same value as the previous read waits until the value next
// changes and gives the new value, read at that instant: a polling loop sees the values the
// hardware would show it, in order, and wakes four times a frame.
// The time the host takes beyond that instant to wake the thread (its lag) is not the
// program's: a read made at once after it goes on from the change, so a late wake-up cannot
// make a loop miss the 64 us retrace, and the loop catches up one change a read. The program's
// own time between reads pays the lag off at the same rate: after any pause of its own longer
// than the lag, a read sees the register as it is.
#include <cstdint>

// How far a polling loop may run behind the raster clock after the host woke it late.
constexpr int64_t longest_status_lag_ns = 100'000'000;  // about 7 frames

class StatusPoll {
 public:
  struct Read {
    int64_t shown_at;  // the raster time whose status the read gives
    bool wait;         // the caller sleeps until shown_at before the read returns
  };

  // A read begun at machine time `now`.
  Read begin(int64_t now) const;
  // The read returned to the program at `returned_at`: gives the value it read.
  uint8_t end(const Read& read, int64_t returned_at);

 private:
  int previous_ = -1;  // the value of the previous read; none yet
  int64_t lag_ = 0;
  int64_t returned_at_ = 0;
};
