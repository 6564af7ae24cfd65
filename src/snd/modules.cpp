// Modules: loading XM files into players, playing, stopping and freeing them.
#include <sys/stat.h>
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "snd/errors.h"
#include "snd/output.h"
#include "snd/snd.h"

// The address of this object is the handle callers hold. Destroying it frees the player together
// with the module loaded in it.
struct SndModule {
  xmp_context player = nullptr;  // holds the loaded module
  ~SndModule() {
    if (player) xmp_free_context(player);
  }
};

namespace {

constexpr char xm_signature[] = "Extended Module:";
// sizeof counts the terminating zero, which a file does not have there: 17 - 1 = 16 bytes to
// compare.
constexpr size_t xm_signature_length = sizeof xm_signature - 1;

// Every module snd_load_module gave and snd_free_module has not freed.
std::vector<std::unique_ptr<SndModule>> modules;

// Compares addresses without following the pointer, so a null, freed or foreign handle can be
// looked up before anything is read through it.
auto find_module(const SndModule* module) {
  return std::find_if(modules.begin(), modules.end(),
                      [module](const auto& held) { return held.get() == module; });
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Reads the regular file `name` whole into `bytes`; false with the error recorded.
bool read_whole_file(const char* name, std::vector<uint8_t>& bytes) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(name, "rb"));
  if (!file) return snd_fail(SndError::file_open);
  struct stat status;
  // fopen can succeed on a directory, and st_size is the length of the content only for a regular
  // file, so the kind is checked before the size is used.
  if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
    return snd_fail(SndError::file_read);
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  // An empty file passes here, as 0 bytes are asked for and 0 are read; the signature check in
  // snd_load_module then turns it down.
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return snd_fail(SndError::file_read);
  }
  return true;
}

// Gives the null pointer that snd_fail's int result cannot be returned as.
SndModule* failed_load(SndError error) {
  snd_fail(error);
  return nullptr;
}

}  // namespace

SndModule* snd_load_module(const char* file_name) {
  if (!snd_output()) return failed_load(SndError::not_initialised);
  if (!file_name) return failed_load(SndError::file_open);
  try {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(file_name, bytes)) return nullptr;
    // The length is tested first, so memcmp never reads past the end of a file shorter than the
    // signature.
    if (bytes.size() < xm_signature_length ||
        std::memcmp(bytes.data(), xm_signature, xm_signature_length) != 0) {
      return failed_load(SndError::unknown_format);
    }
    // Owned from here on, so each early return below also frees the player.
    auto module = std::make_unique<SndModule>();
    module->player = xmp_create_context();
    if (!module->player) return failed_load(SndError::out_of_memory);
    if (xmp_load_module_from_memory(module->player, bytes.data(),
                                    static_cast<long>(bytes.size())) != 0) {
      return failed_load(SndError::damaged_module);
    }
    modules.push_back(std::move(module));
    // The vector holds pointers, so the module stays at this address when the vector grows or
    // other modules are erased.
    return modules.back().get();
  } catch (const std::bad_alloc&) {
    return failed_load(SndError::out_of_memory);
  }
}

int32_t snd_play_module(SndModule* module, int32_t loop) {
  if (!snd_output()) return snd_fail(SndError::not_initialised);
  // The handle must be found in the list before module->player is read below.
  if (find_module(module) == modules.end()) return snd_fail(SndError::bad_module);
  return snd_output()->play(module->player, loop != 0);
}

int snd_stop_module(int32_t play_handle) {
  if (!snd_output()) return snd_fail(SndError::not_initialised);
  return snd_output()->stop(play_handle) ? 1 : 0;
}

int snd_free_module(SndModule* module) {
  const auto held = find_module(module);
  if (held == modules.end()) return snd_fail(SndError::bad_module);
  // The output has to let go of the player before erase destroys the module and frees it. With no
  // output there is nothing to stop, and the module can still be freed.
  if (snd_output()) snd_output()->stop_player(module->player);
  modules.erase(held);
  return 1;
}
