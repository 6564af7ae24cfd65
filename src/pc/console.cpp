#include "pc/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <deque>
#include <limits>

#include "pc/display.h"
#include "pc/hardware.h"
#include "pc/key_queue.h"
#include "pc/machine_clock.h"
#include "pc/terminal.h"

namespace {

constexpr int input_fd = STDIN_FILENO;

std::deque<int> keys;
bool input_ended = false;

// A key that sends no character (arrows, function keys) reaches a terminal as an escape
// sequence, ESC '[' ... final byte or ESC 'O' x, in one read. Such a key has no code, as in
// the window; a lone ESC is the Esc key. Returns the index of the sequence's last byte.
size_t end_of_escape_sequence(const uint8_t* bytes, size_t at, size_t count) {
  size_t last = at + 2;
  if (bytes[at + 1] == '[') {
    while (last < count && bytes[last] >= 0x20 && bytes[last] <= 0x3F) ++last;
  }
  return last < count ? last : count - 1;
}

void queue_input(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (terminal_is_keyboard() && bytes[i] == esc_key && i + 1 < count &&
        (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
      i = end_of_escape_sequence(bytes, i, count);
      continue;
    }
    keys.push_back(bytes[i]);
  }
}

// Waits until standard input has something or `timeout` passes (nullptr: no limit), then
// takes one read of it into the queue. Its end, or an error, ends it as a source of keys;
// after that only the timeout (or a signal) ends the wait.
void wait_for_input(const timespec* timeout) {
  pollfd input{input_fd, POLLIN, 0};
  if (ppoll(&input, input_ended ? 0 : 1, timeout, nullptr) <= 0 || input_ended) return;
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
    if (!keys.empty()) break;
    const int64_t refresh = display_next_observation();
    if (refresh == std::numeric_limits<int64_t>::max()) {
      wait_for_input(nullptr);
    } else {
      const timespec until_refresh = duration(refresh - machine_time_ns());
      wait_for_input(&until_refresh);
    }
  }
  const int code = keys.front();
  keys.pop_front();
  return code;
}

void console_suspend() { terminal_give_back(); }

void console_resume() { terminal_key_mode(); }
