#pragma once
// The page's audio output (page.js over WebAudio): the show's music, played by libxmp in the
// page's audio worklet, and the clock the frame clock follows. These are script functions of
// the page, so of C linkage.
#include <cstdint>

extern "C" {

// True when the page may play sound: the viewer started the show with a gesture, the audio
// context runs and its music player is ready.
bool page_audio_ready();

// Plays the module file `bytes` from its first sample, looping for ever, and returns the
// show-clock time (page_clock_ms) at which its first sample is heard.
double page_music_start(const uint8_t* bytes, int32_t size);
void page_music_stop();
// Plays the music from sample frame `frame` of its whole render from the start (its loop
// included) in place of where it was, and returns the show-clock time at which that frame is
// heard.
double page_music_seek(double frame);

// Starts or stops using the audio output; page_clock_ms follows it while it is in use.
void page_audio_open(bool on);

// The show's clock in milliseconds: the time of the sample being heard while the audio output
// is in use, else the page's monotonic clock.
double page_clock_ms();

// The rate the music is mixed at, which the page's audio context runs at: the sound system's.
int32_t vantre_music_rate();
}
