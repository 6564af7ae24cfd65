#pragma once
// The refresh-rate measurement made ahead: begun on a thread of its own as the machine starts,
// so that its ~100 ms of polling overlap the start-up (the video system, the data, the audio
// device) instead of following it. The raster clock is a function of the machine's time
// alone, and the thread's polls observe no display (only the machine's thread does), so the
// measurement finds what one made on the machine's thread when it is asked for would find,
// and sooner: no start-up work delays its reads.
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "snd/refresh_rate.h"

class RefreshMeasurementAhead {
 public:
  RefreshMeasurementAhead() = default;
  ~RefreshMeasurementAhead();  // ends a measurement under way at its next read
  RefreshMeasurementAhead(const RefreshMeasurementAhead&) = delete;
  RefreshMeasurementAhead& operator=(const RefreshMeasurementAhead&) = delete;

  // Begins measuring, unless a measurement was begun and not taken yet. Call it on the
  // machine's thread, once the machine has started. Without a thread to run it on, nothing is
  // begun and take() measures then. `meanwhile`: work of the taking thread's that need not
  // wait for the measurement; the next take runs it before it waits.
  void begin(std::function<void()> meanwhile = {});
  // The measurement begun ahead, waited for; once it was taken, or where none was begun, a new
  // one on the calling thread.
  std::optional<MeasuredRefresh> take();

 private:
  std::atomic<bool> stop_{false};
  std::optional<MeasuredRefresh> found_;  // written by the thread, read after joining it
  std::function<void()> meanwhile_;  // run by the next take
  std::thread thread_;
};

// The program's own, begun by the host as the machine starts and taken by snd_refresh_rate.
RefreshMeasurementAhead& refresh_measurement_ahead();
