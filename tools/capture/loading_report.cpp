#include "loading_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// While the data loads: standard output's own descriptor, and the file that takes its lines.
int saved_stdout = -1;
std::FILE* held_lines = nullptr;

void restore_stdout() {
  std::fflush(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  saved_stdout = -1;
}

// Run by exit() when a load fails: the held report's last line is the failure's.
void report_failure() {
  if (saved_stdout < 0) return;
  restore_stdout();
  if (!held_lines) return;
  std::rewind(held_lines);
  std::string text;
  for (int c; (c = std::fgetc(held_lines)) != EOF;) text += static_cast<char>(c);
  const size_t end = text.ends_with('\n') ? text.size() - 1 : text.size();
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  std::fputs(text.substr(start == std::string::npos || end == 0 ? 0 : start + 1).c_str(), stderr);
  std::fclose(held_lines);
  held_lines = nullptr;
}

}  // namespace

ScenePictures load_show_data_reported(const std::string& folder, bool verbose) {
  std::fflush(stdout);
  held_lines = verbose ? nullptr : std::tmpfile();
  saved_stdout = dup(STDOUT_FILENO);
  const int target = held_lines ? fileno(held_lines) : STDERR_FILENO;
  if (saved_stdout < 0 || dup2(target, STDOUT_FILENO) < 0) {
    std::fprintf(stderr, "vantre-capture: cannot hold back the demo's report\n");
    std::exit(1);
  }
  static const bool registered = std::atexit(report_failure) == 0;
  (void)registered;
  const ScenePictures pictures = load_show_data(folder);
  restore_stdout();
  if (held_lines) std::fclose(held_lines);
  held_lines = nullptr;
  return pictures;
}
