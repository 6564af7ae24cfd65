// Modules in a browser page: the module file is read and checked as the native sound system
// does; its bytes go to the page's audio output, whose player is libxmp as the native one.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "snd/browser/page_audio.h"
#include "snd/browser/sound_state.h"
#include "snd/errors.h"
#include "snd/snd.h"

namespace {

constexpr char xm_signature[] = "Extended Module:";
constexpr size_t xm_signature_length = sizeof xm_signature - 1;
constexpr int32_t only_play_handle = 1;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The bytes of a regular file that begins with the XM signature; false with the error recorded.
bool read_xm(const char* name, std::vector<uint8_t>& bytes) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(name, "rb"));
  if (!file) return snd_fail(SndError::file_open);
  struct stat status;
  if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
    return snd_fail(SndError::file_read);
  }
  char header[xm_signature_length];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
      std::memcmp(header, xm_signature, xm_signature_length) != 0) {
    return snd_fail(SndError::unknown_format);
  }
  bytes.assign(header, header + sizeof header);
  for (char chunk[4096];;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return snd_fail(SndError::file_read);
  return true;
}

auto find_module(const SndModule* module) {
  return std::find_if(sound.modules.begin(), sound.modules.end(),
                      [module](const auto& held) { return held.get() == module; });
}

}  // namespace

SndModule* snd_load_module(const char* file_name) {
  if (!sound.initialised) {
    snd_fail(SndError::not_initialised);
    return nullptr;
  }
  if (!file_name) {
    snd_fail(SndError::file_open);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!read_xm(file_name, bytes)) return nullptr;
  sound.modules.push_back(std::make_unique<SndModule>(SndModule{file_name, std::move(bytes)}));
  return sound.modules.back().get();
}

// The page's output holds one player, so one module plays at a time; it always loops.
int32_t snd_play_module(SndModule* module, int32_t /*loop*/) {
  if (!sound.initialised) return snd_fail(SndError::not_initialised);
  if (find_module(module) == sound.modules.end()) return snd_fail(SndError::bad_module);
  if (sound.playing == module) return snd_fail(SndError::module_playing);
  if (sound.playing) return snd_fail(SndError::no_free_handle);
  sound.playing = module;
  if (sound.device == SoundDevice::page_audio) {
    sound.music_start_ms =
        page_music_start(module->bytes.data(), static_cast<int32_t>(module->bytes.size()));
    sound.music_playing = true;
  }
  return only_play_handle;
}

int snd_stop_module(int32_t play_handle) {
  if (!sound.initialised) return snd_fail(SndError::not_initialised);
  if (play_handle != only_play_handle || !sound.playing) {
    return snd_fail(SndError::bad_play_handle);
  }
  if (sound.music_playing) page_music_stop();
  sound.music_playing = false;
  sound.playing = nullptr;
  return 1;
}

int snd_free_module(SndModule* module) {
  const auto held = find_module(module);
  if (held == sound.modules.end()) return snd_fail(SndError::bad_module);
  if (sound.playing == module) snd_stop_module(only_play_handle);
  sound.modules.erase(held);
  return 1;
}
