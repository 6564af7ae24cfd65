#pragma once
// The display's commands that another part of the program carries out. pc/ does not know the
// sound system: the sound system registers a handler for each command when it starts and
// removes them when it closes. Main thread only.
#include <cstdint>
#include <optional>

enum class ViewerCommand {
  pause,        // freeze the timer and the music where they are
  resume,       // go on from there, in step
  set_volume,   // the mixing volume, `value` percent (0..100)
  shown_tick,   // answers the tick of the frame on screen
  seek,         // the frame of tick `value` is on screen now: the timer and the music go on
                // from there as continuous playback does; answers 0, or -1 when they cannot
  tick_rate,    // answers the timer's rate in milli-Hz
};

using ViewerCommandHandler = int64_t (*)(int64_t value);

// Sets the handler of `command`; nullptr removes it.
void set_viewer_command_handler(ViewerCommand command, ViewerCommandHandler handler);

// Runs `command`'s handler and gives its answer; nothing when no handler is registered.
std::optional<int64_t> run_viewer_command(ViewerCommand command, int64_t value = 0);
