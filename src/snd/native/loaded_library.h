#pragma once
// A function of a shared library that SDL has already loaded (Xlib, ALSA's libasound), found
// without loading anything: the program sets the library's handlers and links none of it.

// The address of `symbol` in the loaded library `soname`; null when the
// library is not loaded or lacks it. The library stays loaded while its user holds it.
void* loaded_library_symbol(const char* soname, const char* symbol);

// The same as a function of type `Function`.
template <typename Function>
Function loaded_library_function(const char* soname, const char* symbol) {
  return reinterpret_cast<Function>(loaded_library_symbol(soname, symbol));
}
