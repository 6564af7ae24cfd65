/*
 * Keeps the viewer's key list as a constant table and exports it as a span.
 */
#include "viewer/key_help.h"

namespace {

constexpr KeyHelp keys[] = {
    {"Esc", "ends the show: the music stops, the picture fades", "Esc"},
    {"F1, ?", "this list of keys, and away again", "F1, ?"},
    {"Alt+Enter, F11, a double click", "fullscreen, and back", "F11, a double click"},
    {"F5", "the next scaling mode: sharp, pixel, integer", nullptr},
    {"F12, Ctrl+F5, Print", "a screenshot: the exact frame and a 1600x1200 copy", nullptr},
    {"Pause, Space, Alt+P", "pause, and go on", nullptr},
    {"Left, Right", "5 s back, ahead", "Left, Right"},
    {"Down, Up, PgDn, PgUp", "60 s back, ahead", "Down, Up, PgDn, PgUp"},
    {"Home", "the show from its first tick: the reveal", "Home"},
    {"Comma, Period", "while paused: one frame back, ahead", nullptr},
    {"F8, m", "mute, and back", "F8, m"},
    {"F9, F10, 9, 0", "the music's volume down, up by 10%", "F9, F10, 9, 0"},
    {"q, Ctrl+Q", "ends the show as Esc does", "q"},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. The extern
// declaration in the header gives this const object external linkage; without it other files could
// not link to it.
const std::span<const KeyHelp> key_help{keys};
