#pragma once
// ALSA's library writes its own error lines to standard error ("ALSA lib pcm.c:...: Unknown PCM
// default") when SDL's ALSA driver probes a machine without a sound card. The sound system
// says in its own words what came of the search for a device, so these lines are dropped.

// Gives ALSA's library, when SDL has loaded it, an error handler that prints nothing; no
// library is loaded for it. Call after SDL's audio starts and before any device is opened.
void silence_alsa_messages();
