#include "snd/browser/page_audio.h"

#include <emscripten.h>

EM_JS(bool, page_audio_ready, (), { return Module.vantreHost.audioReady(); });
EM_JS(double, page_music_start, (), { return Module.vantreHost.startMusic(); });
EM_JS(void, page_music_stop, (), { Module.vantreHost.stopMusic(); });
EM_JS(double, page_music_seek, (double seconds), { return Module.vantreHost.seekMusic(seconds); });
EM_JS(void, page_audio_open, (bool on), { Module.vantreHost.useAudioClock(on); });
EM_JS(double, page_clock_ms, (), { return Module.vantreHost.clockMs(); });
