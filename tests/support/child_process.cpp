/*
 * Starts a program with posix_spawn, feeds it prepared input and gathers its output and exit code.
 * The input is complete before the child starts and the output is read after the wait for it is
 * over, so the two never have to take turns. The caller's environment entries go ahead of the
 * default settings folders, and those ahead of the inherited entries. A child that outlives its
 * time limit is killed and reaped before its output is read.
 */
#include "support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace {

// The child wrote through a duplicate of this descriptor, which moved the shared file offset to
// the end; without the rewind there would be nothing to read.
std::string read_all(FILE* file) {
  std::rewind(file);
  std::string text;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  return text;
}

}  // namespace

ChildResult run_child(const ChildRun& run, int timeout_seconds) {
  // Files rather than pipes for the output: nothing can block on a full pipe. Standard input is
  // a file too, unless the run asks for a pipe: that is filled and closed before the child starts,
  // so its capacity bounds the input.
  FILE* input = std::tmpfile();
  FILE* output = std::tmpfile();
  FILE* errors = std::tmpfile();
  if (!input || !output || !errors) throw std::runtime_error("no temporary files");
  int input_pipe[2] = {-1, -1};
  if (run.input_through_pipe) {
    // Nobody reads the pipe yet, so a write beyond its capacity would block for good.
    if (run.input.size() > 65536) throw std::runtime_error("more input than a pipe holds");
    if (pipe(input_pipe) != 0) throw std::runtime_error("no pipe");
    const bool written = write(input_pipe[1], run.input.data(), run.input.size()) ==
                         static_cast<ssize_t>(run.input.size());
    // Closed before the spawn: a child that inherited this end would hold its own input open and
    // never see end of file.
    close(input_pipe[1]);
    if (!written) throw std::runtime_error("cannot fill the input pipe");
  } else {
    std::fwrite(run.input.data(), 1, run.input.size(), input);
    std::fflush(input);
    // The child's standard input shares this offset, so it must stand at the start.
    std::rewind(input);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.input_through_pipe) {
    posix_spawn_file_actions_adddup2(&actions, input_pipe[0], 0);
    posix_spawn_file_actions_addclose(&actions, input_pipe[0]);
  } else {
    posix_spawn_file_actions_adddup2(&actions, fileno(input), 0);
  }
  posix_spawn_file_actions_adddup2(&actions, fileno(output), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(errors), 2);
  if (!run.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.directory.c_str());

  std::vector<std::string> arguments{run.program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  // These pointers lead into the strings of `arguments`, which must not grow or change from here
  // until the spawn.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(run.environment);
  // The viewer's settings and remembered state of this run's own, unless the test gives them.
  const TempDir settings_home;
  environment.push_back("XDG_CONFIG_HOME=" + (settings_home / "config").string());
  environment.push_back("XDG_STATE_HOME=" + (settings_home / "state").string());
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;  // the first of two equal names wins in getenv
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child;
  // posix_spawn does not search PATH, so the program must be given as a path. It reports failure
  // by its return value, not through errno.
  const int spawned = posix_spawn(&child, run.program.c_str(), &actions, nullptr, argv.data(),
                                  envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (run.input_through_pipe) close(input_pipe[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " + run.program);

  ChildResult result;
  int status = 0;
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  // WNOHANG gives 0 while the child still runs, so this looks every 10 ms until it ends or the
  // deadline passes.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal, whether its own or the kill above, leaves exit_code at -1.
  if (!killed && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.output = read_all(output);
  result.errors = read_all(errors);
  std::fclose(input);
  std::fclose(output);
  std::fclose(errors);
  return result;
}

// A newline ends a line rather than starting one: "a", two newlines and "b" give "a", "" and "b";
// a final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // an unfinished last line
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
