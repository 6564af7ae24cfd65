// The sound system in a browser page: the page's audio output when the viewer allowed sound,
// else the silent "No Sound" device; the timer on the show's clock. There is no terminal for
// a setup screen.
#include "snd/snd.h"

#include "snd/browser/page_audio.h"
#include "snd/browser/sound_state.h"
#include "snd/browser/timer.h"
#include "snd/errors.h"
#include "snd/refresh_rate.h"
#include "snd/timer_request.h"

SoundState sound;

int snd_startup() {
  snd_close();
  sound.started = true;
  snd_clear_error();
  return 1;
}

// The page's audio output answers when the page may play sound; the silent device always does.
int snd_detect() {
  if (!sound.started) return snd_fail(SndError::not_started);
  sound.device = page_audio_ready() ? SoundDevice::page_audio : SoundDevice::silent;
  return 1;
}

int snd_setup_screen() {
  if (!sound.started) return snd_fail(SndError::not_started);
  return snd_fail(SndError::no_terminal);
}

uint32_t snd_refresh_rate() { return keep_measured_refresh(measure_refresh()); }

int snd_init() {
  if (!sound.started) return snd_fail(SndError::not_started);
  if (sound.initialised) return snd_fail(SndError::already_initialised);
  if (sound.device == SoundDevice::none) return snd_fail(SndError::no_device);
  sound.initialised = true;
  page_audio_open(sound.device == SoundDevice::page_audio);
  return 1;
}

int snd_set_timer_callbacks(uint32_t rate, int sync, SndCallback first, SndCallback second,
                            SndCallback third) {
  if (!timer_request_accepted(sound.initialised, rate, sync)) return 0;
  // Time 0 of the ticks is the first sample of the music, where music plays.
  const double now = page_clock_ms();
  timer_start(sound.music_start_ms > now ? sound.music_start_ms : now, rate, first, second,
              third);
  return 1;
}

int snd_close() {
  timer_stop();
  if (sound.music_playing) page_music_stop();
  if (sound.initialised) page_audio_open(false);
  sound = SoundState{};
  return 1;
}
