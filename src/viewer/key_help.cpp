#include "viewer/key_help.h"

namespace {

constexpr KeyHelp keys[] = {
    {"Esc", "ends the show: the music stops, the picture fades", "Esc"},
    {"F1, ?", "this list of keys, and away again", "F1, ?"},
    {"Alt+Enter, F11", "fullscreen, and back", "F11"},
    {"F5", "the next scaling mode: sharp, pixel, integer", nullptr},
    {"F12, Ctrl+F5, Print", "a screenshot: the exact frame and a 1600x1200 copy", nullptr},
    {"Pause, Alt+P", "pause, and go on", nullptr},
    {"F8", "mute, and back", nullptr},
    {"F9, F10", "the music's volume down, up by 10%", nullptr},
};

}  // namespace

const std::span<const KeyHelp> key_help{keys};
