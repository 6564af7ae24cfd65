/*
 * Runs one refresh measurement on a thread of its own: begin() starts it, take() joins it, and a
 * joinable thread_ marks a measurement not yet taken.
 */
#include "snd/refresh_ahead.h"

#include <system_error>
#include <utility>

RefreshMeasurementAhead::~RefreshMeasurementAhead() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
}

void RefreshMeasurementAhead::begin(std::function<void()> meanwhile) {
  if (thread_.joinable()) return;
  meanwhile_ = std::move(meanwhile);
  stop_ = false;
  try {
    thread_ = std::thread([this] { found_ = measure_refresh(&stop_); });
  } catch (const std::system_error&) {
  }
}

std::optional<MeasuredRefresh> RefreshMeasurementAhead::take() {
  // The exchange empties meanwhile_ before the work runs, so a later take does not repeat it.
  if (const std::function<void()> work = std::exchange(meanwhile_, {})) work();
  if (!thread_.joinable()) return measure_refresh();
  thread_.join();
  return found_;
}

RefreshMeasurementAhead& refresh_measurement_ahead() {
  static RefreshMeasurementAhead ahead;
  return ahead;
}
