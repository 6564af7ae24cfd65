#pragma once
// The sound system's error codes and its last error. Codes are stable: they are what
// snd_last_error() gives and what snd_error_text() explains.

enum class SndError : int {
  ok = 0,
  not_started,          // snd_startup has not run (or snd_close has)
  no_device,            // snd_init before a device was chosen
  not_initialised,      // a module or timer operation before snd_init
  already_initialised,  // snd_init twice
  device_open,          // the chosen audio device would not open with the chosen settings
  no_terminal,          // the setup screen has no terminal to draw on
  file_open,            // the module file cannot be opened
  file_read,            // the module file cannot be read whole
  unknown_format,       // the file does not start with the XM header
  damaged_module,       // the player rejected the module
  out_of_memory,
  bad_module,       // not a handle snd_load_module gave, or freed already
  module_playing,   // snd_play_module of a module that already plays
  no_free_handle,   // all play handles are in use
  bad_play_handle,  // not a play handle of a module that plays
  player_start,     // the player would not start at the device's settings
  timer_rate,       // the timer rate is outside 1000..1000000 milli-Hz
  timer_sync,       // a display-synchronised timer was asked for
  timer_start,      // the timer thread could not be started
  no_such_device,   // no audio device has the name the viewer's settings give
};

#include <string>

// Records `error` as the last error and returns 0, the failure result of every operation.
int snd_fail(SndError error);
// The same with the text that snd_error_text gives for it while it is the last error: one that
// names the file and the reason ("song.xm is damaged: it ends inside pattern 7").
int snd_fail(SndError error, std::string text);

// Sets the last error to 0 (the setup screen does so when it opens; snd_startup too).
void snd_clear_error();
