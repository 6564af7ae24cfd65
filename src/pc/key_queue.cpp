/*
 * A first-in, first-out deque without a lock; taking from it requires key_queued() first.
 */
#include "pc/key_queue.h"

#include <deque>

namespace {

std::deque<int> keys;

}  // namespace

void queue_key(int code) { keys.push_back(code); }

bool key_queued() { return !keys.empty(); }

int take_queued_key() {
  const int code = keys.front();
  keys.pop_front();
  return code;
}
