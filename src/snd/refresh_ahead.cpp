#include "snd/refresh_ahead.h"

#include <system_error>

RefreshMeasurementAhead::~RefreshMeasurementAhead() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
}

void RefreshMeasurementAhead::begin() {
  if (thread_.joinable()) return;
  stop_ = false;
  try {
    thread_ = std::thread([this] { found_ = measure_refresh(&stop_); });
  } catch (const std::system_error&) {
  }
}

std::optional<MeasuredRefresh> RefreshMeasurementAhead::take() {
  if (!thread_.joinable()) return measure_refresh();
  thread_.join();
  return found_;
}

RefreshMeasurementAhead& refresh_measurement_ahead() {
  static RefreshMeasurementAhead ahead;
  return ahead;
}
