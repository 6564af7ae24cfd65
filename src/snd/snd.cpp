// The sound system's life cycle: start-up, choosing the device, opening it, the timer, closing.
#include "snd/snd.h"

#include <SDL.h>

#include <memory>
#include <system_error>
#include <vector>

#include "snd/config.h"
#include "snd/devices.h"
#include "snd/errors.h"
#include "snd/output.h"
#include "snd/refresh_rate.h"
#include "snd/setup_screen.h"
#include "snd/timer.h"

namespace {

// The state behind the snd_ calls here: `started` gates detection, setup and opening, and a
// non-null `output` gates the timer.
struct SoundSystem {
  bool started = false;
  bool audio_up = false;  // SDL's audio subsystem, brought up by snd_startup
  std::vector<SndDevice> devices;
  SndConfig config;
  std::unique_ptr<SndOutput> output;  // from snd_init to snd_close
  SndTimer timer;
};

SoundSystem sound;

constexpr uint32_t lowest_timer_rate = 1000;      // 1 Hz
constexpr uint32_t highest_timer_rate = 1000000;  // 1 kHz

}  // namespace

SndConfig& snd_config() { return sound.config; }

SndOutput* snd_output() { return sound.output.get(); }

int snd_startup() {
  // Closing first lets a repeated start-up begin from empty state and balances SDL's count of
  // subsystem users.
  snd_close();
  // Failure here does not fail the start-up: the device list is built for either case.
  sound.audio_up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  sound.devices = list_devices(sound.audio_up);
  sound.started = true;
  snd_clear_error();
  return 1;
}

int snd_detect() {
  if (!sound.started) return snd_fail(SndError::not_started);
  // The first device that answers wins, so the list's order is the order of preference.
  for (size_t index = 0; index < sound.devices.size(); ++index) {
    if (probe_device(sound.devices[index], sound.config)) {
      sound.config.device = static_cast<int>(index);
      return 1;
    }
  }
  return snd_fail(SndError::device_open);  // unreachable: the silent device always answers
}

int snd_setup_screen() {
  if (!sound.started) return snd_fail(SndError::not_started);
  // The screen edits a copy, so a cancelled or failed run leaves the configuration as it was.
  SndConfig choice = sound.config;
  if (choice.device < 0) choice.device = 0;
  const SetupResult result = run_setup_screen(sound.devices, choice);
  if (result == SetupResult::no_terminal) return snd_fail(SndError::no_terminal);
  snd_clear_error();
  if (result == SetupResult::cancelled) return 0;
  sound.config = choice;
  return 1;
}

int snd_init() {
  if (!sound.started) return snd_fail(SndError::not_started);
  if (sound.output) return snd_fail(SndError::already_initialised);
  if (sound.config.device < 0) return snd_fail(SndError::no_device);
  sound.output = SndOutput::open(sound.devices[sound.config.device], sound.config);
  return sound.output ? 1 : 0;
}

int snd_set_timer_callbacks(uint32_t rate, int sync, SndCallback first, SndCallback second,
                            SndCallback third) {
  if (!sound.output) return snd_fail(SndError::not_initialised);
  if (sync) return snd_fail(SndError::timer_sync);
  if (rate < lowest_timer_rate || rate > highest_timer_rate) {
    return snd_fail(SndError::timer_rate);
  }
  try {
    const auto& refresh = measured_refresh();
    // Only the exact measured rate selects this branch. A frame of 449 lines of 800 dots gives
    // 70086 milli-Hz after rounding; ticks spaced by that rate would each be about 62 ns longer
    // than the frame and drift through it.
    if (refresh && refresh->rate == rate) {
      // At the measured refresh rate the ticks follow the display's frames exactly, each half
      // a frame after a retrace, so that every frame holds one tick.
      const SndTickPeriod frame = refresh->frame;
      const auto half_frame = tick_offset(1, {frame.numerator, frame.denominator * 2});
      const auto phase = refresh->retrace_start + half_frame;
      const auto now = SndTimer::Clock::now();
      // The latest phase point at or before now, or the first one while it is still ahead. With 10
      // ms frames, phase 5 and now 27, two frames have passed and the base is 25; tick 1 falls one
      // frame later, at 35.
      const auto base = phase + tick_offset(ticks_due(now - phase, frame), frame);
      sound.timer.start(frame, base, first, second, third);
    } else {
      sound.timer.start(rate, first, second, third);
    }
  } catch (const std::system_error&) {
    return snd_fail(SndError::timer_start);
  }
  return 1;
}

int snd_close() {
  // The timer goes first, since stopping it waits for callbacks under way, which may still use the
  // output; the output goes before SDL's audio subsystem.
  sound.timer.stop();
  sound.output.reset();
  forget_measured_refresh();
  if (sound.audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.started = false;
  sound.audio_up = false;
  sound.devices.clear();
  sound.config = SndConfig{};
  return 1;
}
