#pragma once
// One run of vantre-capture: loads the data, composes the span's frames in tick order, encodes
// them on all cores and writes the PNG files, the video and the music file asked for.
#include "capture_options.h"

// The process's exit code: 0 done, capture_failure_exit_code when the data is unusable or a
// write fails, capture_usage_exit_code when an output cannot be created.
int run_capture(const CaptureOptions& options);
