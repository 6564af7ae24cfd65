// libFuzzer target: any text as a settings file. Reading it never fails and gives at most one
// warning a line, and the state written from what it set reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/settings_text.h"

namespace {

const SoundChoices sound{{22050, 44100},
                         {"8-bit mono", "16-bit stereo"},
                         {"nearest", "linear"},
                         {512, 1024},
                         {"", 44100, "16-bit stereo", "linear", 1024}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Settings settings = default_settings(sound);
  std::vector<std::string> warnings;
  apply_settings_text({"fuzzed", text, false}, sound, settings, warnings);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (warnings.size() > lines) std::abort();

  // Only the remembered settings go into the state; they must come back as they were.
  Settings remembered = default_settings(sound);
  std::vector<std::string> state_warnings;
  apply_settings_text({"state", remembered_state_text(settings), true}, sound, remembered,
                      state_warnings);
  if (!state_warnings.empty()) std::abort();
  for (const SettingKey& key : setting_keys()) {
    if (key.remembered && key.show(remembered) != key.show(settings)) std::abort();
  }
  return 0;
}
