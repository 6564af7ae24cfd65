// The sound system's life cycle: start-up, choosing the device, opening it, the timer, closing.
#include "snd/snd.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "pc/host.h"
#include "snd/config.h"
#include "snd/errors.h"
#include "snd/native/alsa_messages.h"
#include "snd/native/devices.h"
#include "snd/native/music_seek.h"
#include "snd/native/output.h"
#include "snd/native/setup_screen.h"
#include "snd/refresh_ahead.h"
#include "snd/refresh_rate.h"
#include "snd/timer.h"
#include "snd/timer_request.h"
#include "viewer/viewer_commands.h"

namespace {

struct SoundSystem {
  bool started = false;
  bool audio_up = false;  // SDL's audio subsystem, brought up by snd_startup
  std::vector<SndDevice> devices;
  SndConfig config;
  std::unique_ptr<SndOutput> output;  // from snd_init to snd_close
  // The device detection opened, kept for snd_init while the settings stay as detected: the
  // device is opened once, not once to probe it and again to play.
  std::unique_ptr<SndOutput> detected;
  SndConfig detected_with;
  SndTimer timer;
};

SoundSystem sound;

// The viewer's commands, from the window, on the main thread.
int64_t pause_sound(int64_t) {
  sound.timer.pause();
  if (sound.output) sound.output->pause(true);
  return 0;
}

int64_t resume_sound(int64_t) {
  if (sound.output) sound.output->pause(false);
  sound.timer.resume();
  return 0;
}

int64_t set_sound_volume(int64_t percent) {
  if (sound.output) sound.output->set_volume(static_cast<int>(percent));
  return 0;
}

// The frame loop composes a frame while the counter holds n and copies it to the screen once
// the tick to n + 1 has come: the frame on screen is that of the tick before the latest.
int64_t shown_tick(int64_t) {
  const uint64_t ticks = sound.timer.ticks();
  return ticks > 0 ? static_cast<int64_t>(ticks) - 1 : 0;
}

// The show goes on from tick `shown`'s frame on screen, as just after the tick that follows it:
// the timer counts shown + 1 ticks and the music plays from that tick's sample. -1 when no
// music plays on a running timer.
int64_t seek_sound(int64_t shown) {
  if (shown < 0 || !sound.timer.running()) return -1;
  const uint64_t ticks = static_cast<uint64_t>(shown) + 1;
  if (!seek_playing_modules(sample_of_tick(ticks, sound.timer.period(), sound.config.rate))) {
    return -1;
  }
  return sound.timer.seek(ticks) ? 0 : -1;
}

// The timer's rate in milli-Hz, 0 when it is not running.
int64_t tick_rate(int64_t) {
  if (!sound.timer.running()) return 0;
  const SndTickPeriod period = sound.timer.period();
  // The display's exact frame has a denominator of eight digits: the product needs 128 bits.
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(1'000'000'000'000u) * period.denominator;
  return static_cast<int64_t>(scaled / period.numerator);
}

void handle_viewer_commands(bool handled) {
  set_viewer_command_handler(ViewerCommand::pause, handled ? pause_sound : nullptr);
  set_viewer_command_handler(ViewerCommand::resume, handled ? resume_sound : nullptr);
  set_viewer_command_handler(ViewerCommand::set_volume, handled ? set_sound_volume : nullptr);
  set_viewer_command_handler(ViewerCommand::shown_tick, handled ? shown_tick : nullptr);
  set_viewer_command_handler(ViewerCommand::seek, handled ? seek_sound : nullptr);
  set_viewer_command_handler(ViewerCommand::tick_rate, handled ? tick_rate : nullptr);
}

}  // namespace

SndConfig& snd_config() { return sound.config; }

SndOutput* snd_output() { return sound.output.get(); }

int snd_startup() {
  snd_close();
  sound.audio_up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  silence_alsa_messages();
  sound.devices = list_devices(sound.audio_up);
  sound.config = snd_preferences().config;
  sound.config.device = -1;
  sound.started = true;
  snd_clear_error();
  return 1;
}

namespace {

// Opens device `index` with the settings in force; on success it is the chosen one.
bool try_device(size_t index) {
  SndConfig trying = sound.config;
  trying.device = static_cast<int>(index);
  auto output = SndOutput::open(sound.devices[index], trying);
  if (!output) return false;
  sound.config = trying;
  sound.detected = std::move(output);
  sound.detected_with = trying;
  snd_clear_error();  // a device that did not answer before this one is no failure
  return true;
}

// The device the viewer's settings name, only that one.
int detect_named(const std::string& name) {
  for (size_t index = 0; index < sound.devices.size(); ++index) {
    if (sound.devices[index].label != name) continue;
    if (try_device(index)) return 1;
    sound.config.device = static_cast<int>(index);  // the setup screen starts on it
    return snd_fail(SndError::device_open, "Audio device '" + name + "' could not be opened");
  }
  return snd_fail(SndError::no_such_device, "No audio device named '" + name + "'");
}

}  // namespace

int snd_detect() {
  if (!sound.started) return snd_fail(SndError::not_started);
  if (!snd_preferences().device.empty()) return detect_named(snd_preferences().device);
  for (size_t index = 0; index < sound.devices.size(); ++index) {
    if (!try_device(index)) continue;
    // Only the silent device answered: said once, on standard error, not in the transcript.
    static bool said_silent = false;
    if (sound.devices[index].silent && !std::exchange(said_silent, true))
      std::fputs("No sound device: the show runs silent.\n", stderr);
    return 1;
  }
  return snd_fail(SndError::device_open);  // unreachable: the silent device always answers
}

int snd_setup_screen() {
  if (!sound.started) return snd_fail(SndError::not_started);
  SndConfig choice = sound.config;
  if (choice.device < 0) choice.device = 0;
  const SetupResult result = run_setup_screen(sound.devices, choice);
  if (result == SetupResult::no_terminal) return snd_fail(SndError::no_terminal);
  snd_clear_error();
  if (result == SetupResult::cancelled) return 0;
  sound.config = choice;
  return 1;
}

// The first answer is the measurement the host began as the machine started.
uint32_t snd_refresh_rate() { return keep_measured_refresh(refresh_measurement_ahead().take()); }

int snd_init() {
  if (!sound.started) return snd_fail(SndError::not_started);
  if (sound.output) return snd_fail(SndError::already_initialised);
  if (sound.config.device < 0) return snd_fail(SndError::no_device);
  if (sound.detected && sound.detected_with == sound.config) {
    sound.output = std::move(sound.detected);
  } else {
    sound.detected.reset();
    sound.output = SndOutput::open(sound.devices[sound.config.device], sound.config);
    if (!sound.output) return 0;
  }
  handle_viewer_commands(true);
  return 1;
}

int snd_set_timer_callbacks(uint32_t rate, int sync, SndCallback first, SndCallback second,
                            SndCallback third) {
  if (!timer_request_accepted(sound.output != nullptr, rate, sync)) return 0;
  try {
    const auto& refresh = measured_refresh();
    if (refresh && refresh->rate == rate) {
      // At the measured refresh rate the ticks follow the display's frames exactly.
      sound.timer.start(refresh->frame, frame_locked_base(*refresh, machine_time_ns()), first,
                        second, third);
    } else {
      sound.timer.start(rate, first, second, third);
    }
  } catch (const std::system_error&) {
    return snd_fail(SndError::timer_start);
  }
  return 1;
}

int snd_close() {
  handle_viewer_commands(false);
  sound.timer.stop();
  sound.output.reset();
  sound.detected.reset();
  forget_measured_refresh();
  if (sound.audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.started = false;
  sound.audio_up = false;
  sound.devices.clear();
  sound.config = SndConfig{};
  return 1;
}
