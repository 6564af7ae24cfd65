#include "pc/console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <deque>
#include <limits>

#include "pc/display.h"
#include "pc/key_queue.h"
#include "pc/key_sequences.h"
#include "pc/machine_clock.h"
#include "pc/terminal.h"

namespace {

constexpr int input_fd = STDIN_FILENO;

std::deque<int> keys;
KeySequences sequences;  // a terminal's bytes; a pipe's bytes are the keys as they stand
bool input_ended = false;

void queue_input(const uint8_t* bytes, size_t count) {
  if (terminal_is_keyboard()) {
    sequences.feed(bytes, count, machine_time_ns(), keys);
  } else {
    keys.insert(keys.end(), bytes, bytes + count);
  }
}

// Waits until standard input has something or `timeout` passes (nullptr: no limit), then
// takes one read of it into the queue. Its end, or an error, ends it as a source of keys;
// after that only the timeout (or a signal) ends the wait. A terminal is not read while the
// process is in the background (the read would stop it); the wait then ends at the timeout
// or at SIGCONT.
void wait_for_input(const timespec* timeout) {
  const bool readable = !input_ended && terminal_in_foreground();
  pollfd input{input_fd, POLLIN, 0};
  if (ppoll(&input, readable ? 1 : 0, timeout, nullptr) <= 0 || !readable) return;
  uint8_t chunk[256];
  const ssize_t count = read(input_fd, chunk, sizeof chunk);
  if (count > 0) {
    queue_input(chunk, static_cast<size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_ended = true;
  }
}

timespec duration(int64_t ns) {
  if (ns < 0) ns = 0;
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

void queue_key(int code) { keys.push_back(code); }

bool console_key_waiting() {
  display_observe();
  sequences.expire(machine_time_ns(), keys);
  if (keys.empty()) {
    const timespec no_wait{};
    wait_for_input(&no_wait);
  }
  return !keys.empty();
}

// Sleeps in the terminal's poll between keys; with the window open it wakes at every refresh
// to show it and take its keys.
int console_read_key() {
  for (;;) {
    display_observe();
    sequences.expire(machine_time_ns(), keys);
    if (!keys.empty()) break;
    const int64_t wake = std::min(display_next_observation(), sequences.deadline());
    if (wake == std::numeric_limits<int64_t>::max()) {
      wait_for_input(nullptr);
    } else {
      const timespec until_wake = duration(wake - machine_time_ns());
      wait_for_input(&until_wake);
    }
  }
  const int code = keys.front();
  keys.pop_front();
  return code;
}

void console_suspend() { terminal_give_back(); }

void console_resume() { terminal_key_mode(); }
