#pragma once
// The names of the devices the sound system can play on, as the viewer's settings name one:
// the host's audio outputs, then "No Sound". For --list-audio-devices, before snd_startup.
#include <string>
#include <vector>

std::vector<std::string> snd_device_names();
