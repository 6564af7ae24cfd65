/*
 * Passes shots from the caller to one writing thread and the outcomes back, both under one mutex.
 * take wakes the thread, which writes the oldest shot with the lock released, and outcomes empties
 * the finished list.
 */
#include "host/native/screenshot_writer.h"

#include <utility>

ScreenshotWriter::ScreenshotWriter(std::function<std::filesystem::path()> folder)
    : folder_(std::move(folder)), thread_([this] { run(); }) {}

std::vector<ScreenshotOutcome> ScreenshotWriter::finish() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  // Joined already when the destructor calls finish a second time.
  if (thread_.joinable()) thread_.join();
  return outcomes();
}

bool ScreenshotWriter::take(const ScreenshotShot& shot) {
  {
    const std::lock_guard lock(mutex_);
    if (waiting_.size() >= most_waiting) return false;
    waiting_.push_back(shot);
  }
  wake_.notify_one();
  return true;
}

std::vector<ScreenshotOutcome> ScreenshotWriter::outcomes() {
  const std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

void ScreenshotWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, with nothing left to write
    // The reference outlives the unlock because push_back on a deque moves no elements and only
    // this thread pops. The shot being written still counts towards most_waiting.
    const ScreenshotShot& shot = waiting_.front();
    lock.unlock();
    ScreenshotOutcome outcome{shot.names, folder_(), {}};
    outcome.failure = write_screenshot(outcome.folder, shot.names, shot.frame.data(), shot.dac.data());
    lock.lock();
    waiting_.pop_front();
    outcomes_.push_back(std::move(outcome));
  }
}
