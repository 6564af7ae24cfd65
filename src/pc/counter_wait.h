#pragma once
// Waiting for another thread to change a 32-bit counter, with a time limit (std::atomic's
// wait has none): the Linux futex on the counter's own word.
#include <atomic>
#include <cstdint>

// Wakes every thread waiting on `counter`; call after changing it.
void counter_notify(std::atomic<int32_t>& counter);

// Waits while `counter` holds `old`. True once it holds another value; false when it has held
// `old` for `limit_ns` of the time the process ran: a stretch stopped by a signal (until
// SIGCONT) does not count.
bool counter_wait(const std::atomic<int32_t>& counter, int32_t old, int64_t limit_ns);
