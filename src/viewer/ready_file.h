#pragma once
// A file whose next bytes are kept ready, so that a handler of an ending signal can still write
// it on the way out. The handler writes as write_whole_file does, without allocating: the
// bytes go to a hidden file beside the name, which is synced and renamed onto the name when
// whole, a symbolic link, a read-only file or anything but a regular file there refused. One
// such file in the program.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t ready_file_capacity = 4096;

// Where the file goes (its folder must be there by the time it is written); nothing is ready.
void ready_file_at(const std::string& target);

// The bytes the file is to have from now on. False, with what was ready before kept, when they
// are longer than ready_file_capacity or a handler is writing the file at this moment.
bool ready_file_keep(std::string_view bytes);

// Nothing is ready from now on.
void ready_file_drop();

// Writes the bytes ready, if any. Async-signal-safe, from any thread.
void ready_file_write();
