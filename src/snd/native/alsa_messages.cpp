#include "snd/native/alsa_messages.h"

#include "snd/native/loaded_library.h"

namespace {

// snd_lib_error_handler_t, from ALSA's error.h.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silence_alsa_messages() {
  // The libasound that SDL's ALSA driver loaded, if it did.
  const auto set_handler = loaded_library_function<SetAlsaErrorHandler>(
      "libasound.so.2", "snd_lib_error_set_handler");
  if (set_handler) set_handler(drop_alsa_message);
}
