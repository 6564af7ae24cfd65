#pragma once
// What every reader's fuzz target shares: the input handed over as a file path, and a check that
// ends the run loudly when a reader breaks its contract.
#include <cstddef>
#include <cstdint>

// The path of one memory file that holds exactly `data`; rewritten on every call.
const char* input_path(const uint8_t* data, size_t size);

// Sends standard output to /dev/null: the readers print a line for every file they see.
void silence_stdout();

// Aborts with `what` on standard error when `holds` is false.
void require(bool holds, const char* what);
