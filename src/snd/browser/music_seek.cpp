#include "snd/browser/music_seek.h"

#include "snd/browser/page_audio.h"
#include "snd/browser/sound_state.h"
#include "snd/browser/timer.h"
#include "snd/tick_period.h"

bool snd_seek(uint64_t ticks) {
  const uint32_t rate = timer_rate();
  if (rate == 0 || !sound.playing) return false;
  // The sample frame the native sound system seeks to for this tick.
  const int64_t frame = sample_of_tick(ticks, period_of_rate(rate), vantre_music_rate());
  const double heard_ms =
      sound.music_playing ? page_music_seek(static_cast<double>(frame)) : page_clock_ms();
  return timer_seek(ticks, heard_ms);
}

uint32_t snd_tick_rate() { return timer_rate(); }
