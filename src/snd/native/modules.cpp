// Modules: loading XM files into players, playing, stopping and freeing them.
#include <sys/stat.h>
#include <xmp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "pc/data_file.h"
#include "snd/errors.h"
#include "snd/native/music_seek.h"
#include "snd/native/output.h"
#include "snd/native/seek_points.h"
#include "snd/snd.h"
#include "snd/xm_check.h"

struct SndModule {
  xmp_context player = nullptr;  // holds the loaded module
  std::vector<uint8_t> bytes;    // the file, for the seek points
  std::unique_ptr<SeekPoints> points;  // of the last play begun
  ~SndModule() {
    // The members are destroyed only after this body, so without the reset the player would be
    // freed before the points.
    points.reset();
    if (player) xmp_free_context(player);
  }
};

namespace {

constexpr char xm_signature[] = "Extended Module:";
// Leaves out the terminating zero of the literal: 16 characters are compared, not 17.
constexpr size_t xm_signature_length = sizeof xm_signature - 1;

// Every module snd_load_module gave and snd_free_module has not freed.
std::vector<std::unique_ptr<SndModule>> modules;

// Looks for the address alone and never follows it, so callers can test a null or stale handle
// with it before they use the module.
auto find_module(const SndModule* module) {
  return std::find_if(modules.begin(), modules.end(),
                      [module](const auto& held) { return held.get() == module; });
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// "No such file or directory" as "no such file": the reason in the middle of a line.
std::string reason_of(int error) {
  if (error == ENOENT) return "no such file";
  std::string reason = std::strerror(error);
  if (!reason.empty()) {
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  }
  return reason;
}

// Reads the regular file `name` whole into `bytes`; false with the error recorded.
bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes) {
  const DataFile opened = open_data_file(name.c_str());
  if (opened.not_a_file) {
    return snd_fail(SndError::file_open,
                    name + " is " + opened.not_a_file + ", not a regular file");
  }
  // Takes over the opened file, so every return below closes it.
  std::unique_ptr<FILE, FileCloser> file(opened.file);
  if (!file) return snd_fail(SndError::file_open, name + ": " + reason_of(opened.error));
  struct stat status;
  if (fstat(fileno(file.get()), &status) != 0) {
    return snd_fail(SndError::file_read, name + " could not be read: " + reason_of(errno));
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    // A short read without a stream error means the file ended before the size fstat gave, for
    // example 4000 bytes read of 5000. errno is saved before the message is built, since building
    // strings may change it.
    const int error = std::ferror(file.get()) ? errno : 0;
    return snd_fail(SndError::file_read, name + " could not be read: " +
                                             (error ? reason_of(error) : "it got shorter"));
  }
  return true;
}

// Records the error and gives null, so a failing load is one return statement. Without a text,
// snd_error_text falls back to the code's general one.
SndModule* failed_load(SndError error, std::string text = "") {
  snd_fail(error, std::move(text));
  return nullptr;
}

}  // namespace

SndModule* snd_load_module(const char* file_name) {
  if (!snd_output()) return failed_load(SndError::not_initialised);
  if (!file_name) return failed_load(SndError::file_open);
  try {
    const std::string name = file_name;
    std::vector<uint8_t> bytes;
    if (!read_whole_file(name, bytes)) return nullptr;
    if (bytes.size() < xm_signature_length ||
        std::memcmp(bytes.data(), xm_signature, xm_signature_length) != 0) {
      return failed_load(SndError::unknown_format, name + " is not an XM module");
    }
    // Runs before libxmp sees the bytes, and its finding completes the message, as in "song.xm is
    // damaged: it ends inside pattern 7".
    if (const auto damage = xm_damage(bytes.data(), bytes.size())) {
      return failed_load(SndError::damaged_module, name + " is damaged: " + *damage);
    }
    auto module = std::make_unique<SndModule>();
    module->player = xmp_create_context();
    if (!module->player) return failed_load(SndError::out_of_memory);
    if (xmp_load_module_from_memory(module->player, bytes.data(),
                                    static_cast<long>(bytes.size())) != 0) {
      return failed_load(SndError::damaged_module, name + " is damaged: the player refuses it");
    }
    // The bytes are moved only now that the checks and the player have read them; the local vector
    // must not be used after this.
    module->bytes = std::move(bytes);
    modules.push_back(std::move(module));
    // Growing the vector moves the owning pointers, not the modules, so this handle stays valid
    // until snd_free_module erases it.
    return modules.back().get();
  } catch (const std::bad_alloc&) {
    return failed_load(SndError::out_of_memory);
  }
}

int32_t snd_play_module(SndModule* module, int32_t loop) {
  if (!snd_output()) return snd_fail(SndError::not_initialised);
  // Must come before module->bytes and module->player are read; a null handle fails here too, as
  // no entry is null.
  if (find_module(module) == modules.end()) return snd_fail(SndError::bad_module);
  std::unique_ptr<SeekPoints> points;
  try {
    // The points get the settings of this very play, looping included, so that a player taken from
    // them can stand in for the playing one.
    points = std::make_unique<SeekPoints>(module->bytes, snd_output()->player_settings(loop != 0));
  } catch (const std::exception&) {
    points.reset();  // no thread or no memory: this play cannot seek
  }
  const int32_t handle = snd_output()->play(module->player, loop != 0, points.get());
  // Kept only when the play began. A refused play returns 0 and leaves the points of an earlier
  // play in place, while the new ones go when this function returns.
  if (handle != 0) module->points = std::move(points);
  return handle;
}

// Takes each playing module to the sample in one of two ways: a short way forward its own player
// renders on and drops the sound, otherwise a player from the seek points takes its place. Going
// back always needs the second way, since a player only renders forward.
bool seek_playing_modules(int64_t sample) {
  SndOutput* output = snd_output();
  if (!output) return false;
  // Ahead by this much or less, the playing player renders there faster than a point would.
  const int64_t near_ahead = int64_t{seek_point_spacing_s} * output->player_settings(true).rate;
  bool moved = false;
  for (const auto& module : modules) {
    const int64_t at = output->position(module->player);
    // A negative position marks a module that is not playing. One whose seek points could not be
    // made is passed over as well and plays on where it is.
    if (at < 0 || !module->points) continue;
    // With the play at 100000, sample 90000 is behind and needs a point; sample 150000 is 50000
    // ahead and is skipped to if near_ahead is at least that.
    if (sample >= at && sample - at <= near_ahead) {
      moved = output->skip(module->player, sample - at);
    } else {
      xmp_context player = module->points->player_at(sample);
      if (!player) return false;
      // The order matters: the output changes over to the new player first, and only then is the
      // old one freed, so it never holds a freed player. module->player must follow, because
      // position, skip and stop_player are all given that pointer.
      output->replace(module->player, player, sample);
      xmp_free_context(module->player);
      module->player = player;
      moved = true;
    }
    // Both ways end here, so the points learn the new position whichever player now plays.
    module->points->reached(sample);
  }
  return moved;
}

int snd_stop_module(int32_t play_handle) {
  if (!snd_output()) return snd_fail(SndError::not_initialised);
  return snd_output()->stop(play_handle) ? 1 : 0;
}

int snd_free_module(SndModule* module) {
  const auto held = find_module(module);
  if (held == modules.end()) return snd_fail(SndError::bad_module);
  // Stopping comes first because erase destroys the module and with it the player the output may
  // be rendering. After the output has gone, freeing still works.
  if (snd_output()) snd_output()->stop_player(module->player);
  modules.erase(held);
  return 1;
}
