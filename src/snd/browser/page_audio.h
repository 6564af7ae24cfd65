#pragma once
// The page's audio output (page.js over WebAudio): the show's music, rendered from the module
// beforehand by the native player, and the clock the frame clock follows. These are script
// functions of the page, so of C linkage.

extern "C" {

// True when the page may play sound: the viewer started the show with a gesture, the audio
// context runs and the music is decoded.
bool page_audio_ready();

// Starts the music from its first sample, looping from its restart point, and returns the
// show-clock time (page_clock_ms) at which its first sample is heard.
double page_music_start();
void page_music_stop();
// Plays the music from `seconds` into its whole render (its loop included) in place of where
// it was, and returns the show-clock time at which that moment is heard.
double page_music_seek(double seconds);

// Starts or stops using the audio output; page_clock_ms follows it while it is in use.
void page_audio_open(bool on);

// The show's clock in milliseconds: the time of the sample being heard while the audio output
// is in use, else the page's monotonic clock.
double page_clock_ms();
}
