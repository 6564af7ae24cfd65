// The native host's keyboard: standard input. A terminal's bytes are read in key mode and its
// escape sequences become keys (key_sequences); a pipe's bytes are the keys as they stand; at
// its end no further key comes from it.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <deque>
#include <algorithm>
#include <limits>

#include "host/native/key_sequences.h"
#include "host/native/terminal.h"
#include "pc/host.h"
#include "pc/key_queue.h"

namespace {

constexpr int input_fd = STDIN_FILENO;

KeySequences sequences;
bool input_ended = false;

void queue_keys(std::deque<int>& keys) {
  for (int code : keys) queue_key(code);
}

void queue_input(const uint8_t* bytes, size_t count, int64_t now) {
  std::deque<int> keys;
  if (terminal_is_keyboard()) {
    sequences.feed(bytes, count, now, keys);
  } else {
    keys.insert(keys.end(), bytes, bytes + count);
  }
  queue_keys(keys);
}

// Waits until standard input has something or `timeout` passes (nullptr: no limit), then
// takes one read of it into the queue. Its end, or an error, ends it as a source of keys;
// after that only the timeout (or a signal) ends the wait. A terminal is not read while the
// process is in the background (the read would stop it); the wait then ends at the timeout
// or at SIGCONT.
void wait_for_input(const timespec* timeout) {
  const bool readable = !input_ended && terminal_in_foreground();
  // A look at nothing (its end came, or it may not be read) has nothing to wait for.
  if (!readable && timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0) return;
  pollfd input{input_fd, POLLIN, 0};
  if (ppoll(&input, readable ? 1 : 0, timeout, nullptr) <= 0 || !readable) return;
  uint8_t chunk[256];
  const ssize_t count = read(input_fd, chunk, sizeof chunk);
  if (count > 0) {
    queue_input(chunk, static_cast<size_t>(count), machine_time_ns());
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_ended = true;
  }
}

timespec duration(int64_t ns) {
  if (ns < 0) ns = 0;
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

// Called at every observation: nothing is made while no sequence waits to settle.
void host_keys_take() {
  const int64_t now = machine_time_ns();
  if (now < sequences.deadline()) return;
  std::deque<int> keys;
  sequences.expire(now, keys);
  queue_keys(keys);
}

// Wakes early when a lone ESC is due to settle into the Esc key.
void host_keys_wait(int64_t until) {
  const int64_t wake = std::min(until, sequences.deadline());
  if (wake == std::numeric_limits<int64_t>::max()) {
    wait_for_input(nullptr);
  } else {
    const timespec until_wake = duration(wake - machine_time_ns());
    wait_for_input(&until_wake);
  }
}

void host_keys_give_back() { terminal_give_back(); }

void host_keys_take_back() { terminal_key_mode(); }
