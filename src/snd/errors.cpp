/*
 * Keeps the last error as a code with an optional text of its own, and turns codes into messages.
 * Both forms of snd_fail, and the clearing of the error, end in one function that overwrites code
 * and text together, so a text never outlives the error it was given for.
 */
#include "snd/errors.h"

#include <iterator>
#include <utility>

#include "snd/snd.h"

namespace {

// Only the main thread calls the sound system, so the last error needs no lock.
SndError last_error = SndError::ok;
std::string last_error_text;  // empty: the code's own text

constexpr const char* error_texts[] = {
    "OK",
    "Sound system not started",
    "No sound device chosen",
    "Sound system not initialised",
    "Sound system already initialised",
    "Audio device could not be opened",
    "No terminal for the setup screen",
    "Module file could not be opened",
    "Module file could not be read",
    "Unknown module format",
    "Module file is damaged",
    "Out of memory",
    "Invalid module handle",
    "Module is already playing",
    "No free play handle",
    "Invalid play handle",
    "Module player could not be started",
    "Timer rate out of range",
    "Display-synchronised timer not supported",
    "Timer could not be started",
    "No audio device of that name",
};
// The table is indexed by code, so its order must follow SndError: 21 texts for codes 0 to 20.
// This catches a missing or extra text, but not two in the wrong order.
static_assert(std::size(error_texts) == static_cast<int>(SndError::no_such_device) + 1);

}  // namespace

int snd_fail(SndError error) { return snd_fail(error, ""); }

int snd_fail(SndError error, std::string text) {
  last_error = error;
  last_error_text = std::move(text);
  return 0;
}

void snd_clear_error() { snd_fail(SndError::ok); }

int snd_last_error() { return static_cast<int>(last_error); }

const char* snd_error_text(int code) {
  if (code < 0 || code >= static_cast<int>(std::size(error_texts))) return "Unknown error";
  // The specific text answers only for the code it was recorded with. The pointer given here lasts
  // until the next snd_fail or snd_clear_error changes the string.
  if (code == static_cast<int>(last_error) && !last_error_text.empty()) {
    return last_error_text.c_str();
  }
  return error_texts[code];
}
