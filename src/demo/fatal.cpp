/*
 * Each ending restores text mode before it prints, then exits with the same code.
 */
#include "demo/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/video.h"
#include "pc/exit_codes.h"
#include "pc/hardware.h"
#include "snd/snd.h"

void sound_fatal() {
  set_video_mode(text_mode);
  // The error is read and printed before snd_close, while the sound system is still open.
  std::printf("MIDAS error: %s\n", snd_error_text(snd_last_error()));
  snd_close();
  std::exit(fatal_exit_code);
}

void frame_clock_fatal() {
  set_video_mode(text_mode);
  std::printf("MIDAS error: %s\n", frame_clock_stopped_text);
  snd_close();
  std::exit(fatal_exit_code);
}

void fatal_error(const char* message) {
  set_video_mode(text_mode);
  std::printf("%s\n", message);
  std::exit(fatal_exit_code);
}
