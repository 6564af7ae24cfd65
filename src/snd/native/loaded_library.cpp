#include "snd/native/loaded_library.h"

#include <dlfcn.h>

void* loaded_library_symbol(const char* soname, const char* symbol) {
  void* library = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return nullptr;
  void* address = dlsym(library, symbol);
  dlclose(library);  // only this reference goes: the library's user still holds it
  return address;
}
