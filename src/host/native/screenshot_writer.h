#pragma once
// Screenshots encoded and written on a thread of their own, from a copy of the frame and the
// DAC taken at the key press, so that the show never waits for a file. The machine's thread
// queues them and collects how each went; at most `most_waiting` wait at a time.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pc/frame_size.h"
#include "viewer/screenshot.h"

struct ScreenshotShot {
  ScreenshotNames names;
  std::array<uint8_t, frame_size> frame;
  std::array<uint8_t, 768> dac;  // 6-bit levels
};

struct ScreenshotOutcome {
  ScreenshotNames names;
  std::filesystem::path folder;
  std::string failure;  // empty when both files were written
};

class ScreenshotWriter {
 public:
  static constexpr size_t most_waiting = 8;

  // `folder` names where each shot goes; it is asked on the writer's thread.
  explicit ScreenshotWriter(std::function<std::filesystem::path()> folder);
  // Writes the shots still waiting, ends the thread and gives the outcomes not yet collected.
  std::vector<ScreenshotOutcome> finish();
  ~ScreenshotWriter() { finish(); }
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Queues a shot; false, and the shot dropped, while most_waiting wait already.
  bool take(const ScreenshotShot& shot);
  // The outcomes since the last call, in the order the shots were taken.
  std::vector<ScreenshotOutcome> outcomes();

 private:
  void run();

  std::function<std::filesystem::path()> folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ScreenshotShot> waiting_;
  std::vector<ScreenshotOutcome> outcomes_;
  bool ending_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};
