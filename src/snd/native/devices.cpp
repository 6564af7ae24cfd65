/*
 * Builds the list of playable devices from what SDL reports: the default output first if it can be
 * identified, the silent device last, so the list is never empty. Listing the names alone starts
 * SDL's audio for the duration of the call; if that fails, the silent device is the only entry.
 */
#include "snd/native/devices.h"

#include <SDL.h>

#include "snd/device_names.h"
#include "snd/native/output.h"

std::vector<SndDevice> list_devices(bool audio_available) {
  std::vector<SndDevice> devices;
  if (audio_available) {
    // The system's default output comes first, so detection prefers it.
    std::string default_name;
    char* name = nullptr;
    SDL_AudioSpec audio_format;
    // SDL allocates the name, so it is copied and then freed. If the query fails, default_name
    // stays empty and SDL's order is kept.
    if (SDL_GetDefaultAudioInfo(&name, &audio_format, 0) == 0 && name) {
      default_name = name;
      SDL_free(name);
    }
    // SDL may answer -1 when it cannot tell the number; the loop then does not run and the
    // fallback entry below is added.
    const int count = SDL_GetNumAudioDevices(0);
    for (int index = 0; index < count; ++index) {
      const char* listed = SDL_GetAudioDeviceName(index, 0);
      if (!listed) continue;
      SndDevice device{listed, std::string(listed)};
      // With A, B, C listed and B the default, the result is B, A, C.
      if (device.label == default_name) {
        devices.insert(devices.begin(), device);
      } else {
        devices.push_back(device);
      }
    }
    // Some drivers list nothing although their default output may open.
    if (devices.empty()) devices.push_back({"Default output", std::nullopt});
  }
  devices.push_back({"No Sound", std::nullopt, true});
  return devices;
}

std::vector<std::string> snd_device_names() {
  const bool audio_up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  std::vector<std::string> names;
  for (const SndDevice& device : list_devices(audio_up)) names.push_back(device.label);
  // SDL counts the starts of a subsystem, so this undoes only the start made above and leaves
  // audio up for another user.
  if (audio_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}
