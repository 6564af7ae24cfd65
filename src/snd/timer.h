#pragma once
// The timer: a thread that stands for the timer interrupt. Tick n is due at start + n * period,
// an absolute deadline, so lateness never accumulates; at each tick it calls the callbacks in
// order. It sleeps between ticks and stops at once when asked.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

using SndTimerCallback = void (*)();

class SndTimer {
 public:
  SndTimer() = default;
  ~SndTimer() { stop(); }
  SndTimer(const SndTimer&) = delete;
  SndTimer& operator=(const SndTimer&) = delete;

  // Starts ticking `rate` / 1000 times a second (rate in milli-Hz, nonzero), replacing any
  // earlier ticking. Null callbacks are skipped. Throws std::system_error when no thread starts.
  void start(uint32_t rate, SndTimerCallback first, SndTimerCallback second,
             SndTimerCallback third);
  // Stops ticking; when it returns, no callback runs or will run.
  void stop();

 private:
  void run(std::chrono::steady_clock::time_point start, uint32_t rate,
           const std::array<SndTimerCallback, 3>& callbacks);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};
