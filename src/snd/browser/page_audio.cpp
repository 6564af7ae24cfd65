/*
 * Passes calls to the page's Module.vantreHost object, except the music rate, which is the default
 * of SndConfig.
 */
#include "snd/browser/page_audio.h"

#include <emscripten.h>

#include "snd/config.h"

EM_JS(bool, page_audio_ready, (), { return Module.vantreHost.audioReady(); });
// slice copies the bytes out of the wasm heap, so the page's copy does not depend on the caller's
// buffer.
EM_JS(double, page_music_start, (const uint8_t* bytes, int32_t size),
      { return Module.vantreHost.startMusic(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, page_music_stop, (), { Module.vantreHost.stopMusic(); });
EM_JS(double, page_music_seek, (double frame), { return Module.vantreHost.seekMusic(frame); });
EM_JS(void, page_audio_open, (bool on), { Module.vantreHost.useAudioClock(on); });
EM_JS(double, page_clock_ms, (), { return Module.vantreHost.clockMs(); });

int32_t vantre_music_rate() { return SndConfig{}.rate; }
