#pragma once
// Running a program as a child process, with given bytes on standard input, and collecting what
// it printed and how it ended. Every test that starts a program starts it through run_child.
#include <filesystem>
#include <string>
#include <vector>

// Members left out of a braced initialiser keep these defaults.
struct ChildRun {
  std::string program;
  std::vector<std::string> arguments{};
  std::filesystem::path directory{};       // where it runs; empty: the test's own folder
  std::string input{};                     // the bytes on standard input, then end of file
  // NAME=VALUE, added to the test's own. XDG_CONFIG_HOME and XDG_STATE_HOME are a fresh empty
  // folder's unless given here: no run reads the viewer's settings or another run's state.
  std::vector<std::string> environment{};
  bool input_through_pipe = false;         // a pipe instead of a file, for at most 64 KiB
};

struct ChildResult {
  int exit_code = -1;  // -1 when the child did not exit by itself
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Waits for the child at most `timeout_seconds`, then kills it (exit_code stays -1).
ChildResult run_child(const ChildRun& run, int timeout_seconds = 60);

std::vector<std::string> lines_of(const std::string& text);


